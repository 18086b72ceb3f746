#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "frontends/qt/sound/WaveFile.h"

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace tk::sound {

struct PulseLibrary;

// Plays wave files through one long-lived PulseAudio stream, one sound at a
// time: a new sound stops the one playing and starts at once. All the work
// (loading the client library, talking to the sound server, reading and
// decoding each file once) happens on a thread of its own, so Play never
// waits for any of it. Without a sound server, or for a file that cannot be
// played, the sound is silence; each such fault is reported once.
class SoundOutput {
public:
    using Clock = std::chrono::steady_clock;

    struct Events {
        // A fault, in words, reported once for each cause (thread of its own).
        std::function<void(const std::string& message)> fault;
        // The sound server began to play the sound requested at `requested`.
        std::function<void(Clock::time_point requested)> started;
        // The stream to the sound server is open: a sound asked for from now
        // on starts at once (thread of its own).
        std::function<void()> ready;
    };

    explicit SoundOutput(Events events);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Loads the client library and connects to the sound server, off the
    // caller's thread. Play does this on its first call if it was not done.
    void Start();

    // Stops the sound playing and starts this file from its beginning. A
    // request made while the sound path is still being made ready starts
    // once it is, as far into the sound as the wait took.
    void Play(const std::string& path);

private:
    struct Request {
        std::string path;
        Clock::time_point at;
    };

    void Run();
    void Connect();
    void Disconnect();
    void OpenStream();
    void Update();
    void Prime();
    void Serve(const Request& request);
    const Samples* Decoded(const std::string& path);
    void Fault(const std::string& cause, const std::string& message);

    static void Primed(pa_stream* stream, int success, void* self);
    static void StreamStarted(pa_stream* stream, void* self);

    Events events_;

    // Shared with the caller's thread, under the mutex. Only the latest
    // request is kept: a sound it would have cut short is not heard.
    std::mutex mutex_;
    std::optional<Request> pending_;
    pa_mainloop* loop_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;

    // The sound thread's own.
    std::unique_ptr<PulseLibrary> pulse_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool primed_ = false;
    bool primeTaken_ = false;
    bool streamReady_ = false;
    Clock::time_point lastConnect_;
    std::optional<Request> waiting_;
    std::optional<Clock::time_point> playing_;
    std::map<std::string, Samples> decoded_;
    std::set<std::string> faults_;
};

}  // namespace tk::sound
