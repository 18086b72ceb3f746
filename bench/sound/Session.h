#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What every sound measurement program shares: its options, the sounds it
// is asked to play and when, and the lines it writes for bench/sound/run.
namespace bench::sound {

// The two effects, by the game's numbers.
inline constexpr int Hit = 0;
inline constexpr int Firing = 1;

// The steady clock (CLOCK_MONOTONIC) in nanoseconds, as bench/sound/run
// reads it too.
std::int64_t Now();

// One sound asked for, `at` seconds after the first.
struct Request {
    int effect = 0;
    double at = 0;
};

struct Options {
    // The wave file of each effect.
    std::string files[2];
    // Seconds between shots; each shot plays the firing sound, and every
    // other shot (with `hits`) the hit sound `hitAfter` seconds later,
    // cutting the firing short, as a shot that hits does.
    double pace = 0.8;
    int shots = 40;
    bool hits = true;
    double hitAfter = 0.15;
    // Seconds to wait after the last request before the program ends.
    double tail = 1.0;

    std::vector<Request> Requests() const;
};

// Reads `--fire FILE --hit FILE --pace S --shots N --no-hits --tail S`.
// Throws std::invalid_argument for anything else.
Options ParseOptions(int argc, char* argv[]);

// The lines the programs write on standard output, one fact a line:
//   library PATH                 a shared library mapped when ready
//   ready NS RSS_KB              the first sound could be played now
//   request EFFECT NS CALL_NS     a sound asked for, and how long the call took
//   end PEAK_RSS_KB               the last request's tail has passed
void SayReady();
void SayRequest(int effect, std::int64_t at, std::int64_t callNs);
void SayEnd();

// Plays every request of `options` at its time on the calling thread,
// through `play`, then waits out the tail. `wait(ns)` waits until the
// steady clock reaches ns, serving whatever the program must serve meanwhile.
void PlayAll(const Options& options, const std::function<void(int effect)>& play,
             const std::function<void(std::int64_t until)>& wait);

}  // namespace bench::sound
