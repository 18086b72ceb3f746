// The game's own sound path: SoundOutput, one long-lived PulseAudio stream
// on a thread of its own, the client library opened at run time.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Session.h"
#include "frontends/qt/sound/SoundOutput.h"

int main(int argc, char* argv[])
{
    using namespace bench::sound;
    const Options options = ParseOptions(argc, argv);
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
    tk::sound::SoundOutput::Events events;
    events.fault = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
    events.ready = [&] {
        std::scoped_lock lock(mutex);
        ready = true;
        changed.notify_all();
    };
    tk::sound::SoundOutput output(std::move(events));
    output.Start();
    {
        // Without a sound server there is never a stream: the requests are
        // made all the same after a while, as a game would go on.
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(2), [&] { return ready; });
    }
    SayReady();
    PlayAll(
        options, [&](int effect) { output.Play(options.files[effect]); },
        [](std::int64_t until) { std::this_thread::sleep_for(std::chrono::nanoseconds(until - Now())); });
}
