#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// What a listener at the sound server's null sink hears of the game: where
// each sound effect starts in a recording, and which requests of the game
// they answer.
namespace e2e::hearing {

inline constexpr int Hit = 0;
inline constexpr int Firing = 1;

// A sound the game asked for, from its "kavrel.sound" log: the effect and
// the steady clock's time in seconds.
struct Request {
    int effect = 0;
    double at = 0;
};
std::vector<Request> Requests(const QString& gameLog);

// A sound of the game found in a recording: the effect, where its first
// sample is or would be (seconds from the recording's first sample), and
// how much of it is there. The game plays the very samples of the wave
// file at the sink's rate, so a sound is found by its samples, wherever
// it starts and however soon the next one cuts it: a sound the game
// started late is found without its opening, and the null sink's monitor
// may drop the opening of a sound the sink rewound to start at once.
struct Onset {
    int effect = 0;
    double at = 0;
    double heard = 0;
};
// `effects[e]` is the samples of effect e at `rate`, as the game plays them.
std::vector<Onset> Onsets(const std::vector<std::int16_t>& recording, int rate,
                          const std::vector<std::vector<std::int16_t>>& effects);

// Requests paired with the onsets that answer them: the same effect, in the
// same order, each onset at most `window` seconds after its request once
// the recording's own start is allowed for. That start is unknown, so it is
// taken as the one that pairs the most.
struct Pairing {
    int paired = 0;
    std::vector<Request> unheard;
    std::vector<Onset> unasked;
    // For each pair, onset minus request, less the smallest such figure: how
    // much later than the promptest sound each one was heard.
    std::vector<double> lateness;
};
Pairing Pair(const std::vector<Request>& requests, const std::vector<Onset>& onsets, double window);

// "fire 12.345, hit 12.601, ..." for failure messages.
QString Describe(const std::vector<Request>& requests);
QString Describe(const std::vector<Onset>& onsets);

}  // namespace e2e::hearing
