#include "frontends/qt/sound/SoundOutput.h"

#include <cerrno>
#include <pulse/pulseaudio.h>

#include "frontends/qt/sound/PulseLibrary.h"

namespace tk::sound {

namespace {

// After the sound server went away or never came, the next request tries
// again, but not more often than this.
constexpr auto ReconnectPause = std::chrono::seconds(2);

constexpr pa_sample_spec OutputSpec = {PA_SAMPLE_S16LE, OutputRate, 1};

}  // namespace

SoundOutput::SoundOutput(Events events) : events_(std::move(events)) {}

SoundOutput::~SoundOutput()
{
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
        if (loop_)
            pulse_->pa_mainloop_wakeup(loop_);
    }
    if (thread_.joinable())
        thread_.join();
}

void SoundOutput::Start()
{
    if (!thread_.joinable())
        thread_ = std::thread(&SoundOutput::Run, this);
}

void SoundOutput::Play(const std::string& path)
{
    Start();
    std::scoped_lock lock(mutex_);
    pending_ = Request{path, Clock::now()};
    if (loop_)
        pulse_->pa_mainloop_wakeup(loop_);
}

void SoundOutput::Run()
{
    try {
        pulse_ = std::make_unique<PulseLibrary>();
    } catch (const std::runtime_error& error) {
        Fault("library", std::string("no sound: ") + error.what());
        return;
    }
    pa_mainloop* loop = pulse_->pa_mainloop_new();
    if (!loop) {
        Fault("library", "no sound: cannot make the sound thread's main loop");
        return;
    }
    {
        std::scoped_lock lock(mutex_);
        loop_ = loop;
    }
    Connect();
    for (;;) {
        std::optional<Request> next;
        {
            std::scoped_lock lock(mutex_);
            if (stopping_)
                break;
            next.swap(pending_);
        }
        if (next) {
            waiting_ = std::move(next);
            if (!context_ && Clock::now() - lastConnect_ >= ReconnectPause)
                Connect();
        }
        Update();
        pulse_->pa_mainloop_iterate(loop, 1, nullptr);
    }
    Disconnect();
    {
        std::scoped_lock lock(mutex_);
        loop_ = nullptr;
    }
    pulse_->pa_mainloop_free(loop);
}

// Follows the connection and the stream as the main loop moves them on, and
// plays the waiting request once the stream is ready.
void SoundOutput::Update()
{
    if (context_) {
        const pa_context_state_t state = pulse_->pa_context_get_state(context_);
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
            Fault("server", std::string("no sound server: ") + pulse_->pa_strerror(pulse_->pa_context_errno(context_)));
            Disconnect();
        } else if (state == PA_CONTEXT_READY && !stream_) {
            OpenStream();
        }
    }
    if (stream_) {
        const pa_stream_state_t state = pulse_->pa_stream_get_state(stream_);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
            Fault("stream", std::string("the sound server refused the game's sound stream: ") +
                                pulse_->pa_strerror(pulse_->pa_context_errno(context_)));
            Disconnect();
        } else {
            // The stream is ready once the server has taken a little
            // silence and started the stream on it: a sound written as soon
            // as the stream is merely connected is sometimes not heard.
            if (state == PA_STREAM_READY && !primed_)
                Prime();
            const bool wasReady = streamReady_;
            streamReady_ = state == PA_STREAM_READY && primeTaken_;
            if (streamReady_ && !wasReady && events_.ready)
                events_.ready();
        }
    }
    if (streamReady_ && waiting_) {
        Serve(*waiting_);
        waiting_.reset();
    }
}

void SoundOutput::Connect()
{
    lastConnect_ = Clock::now();
    // The sound server lists the connection under the program's own name.
    context_ = pulse_->pa_context_new(pulse_->pa_mainloop_get_api(loop_), program_invocation_short_name);
    if (!context_) {
        Fault("server", "no sound: cannot make a sound server connection");
        return;
    }
    // A game does not start a sound server of its own.
    if (pulse_->pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Fault("server", std::string("no sound server: ") + pulse_->pa_strerror(pulse_->pa_context_errno(context_)));
        Disconnect();
    }
}

void SoundOutput::Disconnect()
{
    if (stream_) {
        pulse_->pa_stream_disconnect(stream_);
        pulse_->pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    streamReady_ = false;
    primed_ = false;
    primeTaken_ = false;
    if (context_) {
        pulse_->pa_context_disconnect(context_);
        pulse_->pa_context_unref(context_);
        context_ = nullptr;
    }
}

// The one stream every sound goes through, for the whole run: the sound
// server keeps no stream of ours busy between sounds, and opens none per
// sound.
void SoundOutput::OpenStream()
{
    stream_ = pulse_->pa_stream_new(context_, "Sound effects", &OutputSpec, nullptr);
    if (!stream_) {
        Fault("stream", std::string("cannot make the game's sound stream: ") +
                            pulse_->pa_strerror(pulse_->pa_context_errno(context_)));
        Disconnect();
        return;
    }
    pulse_->pa_stream_set_started_callback(stream_, &SoundOutput::StreamStarted, this);
    if (pulse_->pa_stream_connect_playback(stream_, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        Fault("stream", std::string("cannot open the game's sound stream: ") +
                            pulse_->pa_strerror(pulse_->pa_context_errno(context_)));
        Disconnect();
    }
}

// Drops whatever is still queued of the last sound and starts this one,
// skipping the part that would already have played had the stream been
// ready at the request.
void SoundOutput::Serve(const Request& request)
{
    const Samples* samples = Decoded(request.path);
    if (!samples)
        return;
    const auto late = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - request.at);
    const auto skip = static_cast<std::size_t>(late.count() * OutputRate / 1'000'000);
    if (pa_operation* flush = pulse_->pa_stream_flush(stream_, nullptr, nullptr))
        pulse_->pa_operation_unref(flush);
    if (skip >= samples->size())
        return;
    const std::size_t bytes = (samples->size() - skip) * sizeof(std::int16_t);
    // Written where the server reads now: data written at the write index
    // after the stream ran dry would land behind what the server has read
    // meanwhile, and the sound's opening would be lost.
    if (pulse_->pa_stream_write(stream_, samples->data() + skip, bytes, nullptr, 0, PA_SEEK_RELATIVE_ON_READ) < 0) {
        Fault("write", std::string("the sound server took no sound: ") +
                           pulse_->pa_strerror(pulse_->pa_context_errno(context_)));
        return;
    }
    // Plays at once, however short the sound is against the stream's
    // pre-buffer.
    if (pa_operation* trigger = pulse_->pa_stream_trigger(stream_, nullptr, nullptr))
        pulse_->pa_operation_unref(trigger);
    playing_ = request.at;
}

const Samples* SoundOutput::Decoded(const std::string& path)
{
    if (auto found = decoded_.find(path); found != decoded_.end())
        return &found->second;
    try {
        return &decoded_.emplace(path, ReadWaveFile(path)).first->second;
    } catch (const WaveError& error) {
        // Not kept, so a file that is put right later still plays.
        Fault("file " + path, "cannot play " + path + ": " + error.what());
        return nullptr;
    }
}

void SoundOutput::Fault(const std::string& cause, const std::string& message)
{
    if (faults_.insert(cause).second && events_.fault)
        events_.fault(message);
}

void SoundOutput::Prime()
{
    primed_ = true;
    const Samples silence(OutputRate / 100, 0);
    if (pulse_->pa_stream_write(stream_, silence.data(), silence.size() * sizeof(std::int16_t), nullptr, 0,
                                PA_SEEK_RELATIVE_ON_READ) < 0) {
        Fault("write", std::string("the sound server took no sound: ") +
                           pulse_->pa_strerror(pulse_->pa_context_errno(context_)));
        return;
    }
    if (pa_operation* trigger = pulse_->pa_stream_trigger(stream_, &SoundOutput::Primed, this))
        pulse_->pa_operation_unref(trigger);
}

void SoundOutput::Primed(pa_stream* stream, int, void* self)
{
    // Not for a stream closed meanwhile.
    auto& output = *static_cast<SoundOutput*>(self);
    if (stream == output.stream_)
        output.primeTaken_ = true;
}

void SoundOutput::StreamStarted(pa_stream*, void* self)
{
    auto& output = *static_cast<SoundOutput*>(self);
    if (output.playing_ && output.events_.started)
        output.events_.started(*output.playing_);
}

}  // namespace tk::sound
