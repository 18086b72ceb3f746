/*
 * Finds the game's sound effects in a recording and checks them against the sound requests in the
 * game's log. Onsets indexes every loud 32-sample run of each effect by a hash and scans the
 * recording for runs that match. Each match is extended sample by sample into a stretch, and
 * stretches of one effect that share a start are merged into an onset. Pair tries each same-effect
 * request and onset difference as the recording's offset and keeps the one that pairs the most, in
 * order, within the window.
 */
#include "Hearing.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace e2e::hearing {

namespace {

// A run of this many samples of an effect, not all quiet, is taken for it:
// nothing else the sink carries repeats them.
constexpr std::size_t RunLength = 32;
// 2048 over 32 samples: a run must average an absolute amplitude of at least 64 to be indexed or
// looked up.
constexpr int QuietTotal = 64 * int(RunLength);

// Sums absolute values of the RunLength samples from the pointer; callers keep RunLength samples
// in range.
int Loudness(const std::int16_t* samples)
{
    int total = 0;
    for (std::size_t k = 0; k < RunLength; ++k)
        total += std::abs(int(samples[k]));
    return total;
}

// Folds each sample into a 64-bit key by xor then multiply; colliding keys are weeded out by the
// sample-by-sample comparison in Onsets.
std::uint64_t Key(const std::int16_t* samples)
{
    std::uint64_t key = 1469598103934665603ull;
    for (std::size_t k = 0; k < RunLength; ++k)
        key = (key ^ std::uint16_t(samples[k])) * 1099511628211ull;
    return key;
}

// Where in the effects a run of samples is.
struct Place {
    int effect = 0;
    std::size_t offset = 0;
};

}  // namespace

std::vector<Request> Requests(const QString& gameLog)
{
    // Group 1 is the wave file's digit, which is the effect index; group 2 is whole nanoseconds.
    static const QRegularExpression line(R"(sound-request \S*Mystery([01])\.wav (\d+))");
    std::vector<Request> requests;
    for (auto match = line.globalMatch(gameLog); match.hasNext();) {
        const auto found = match.next();
        // Example: "sound-request /r/Mystery1.wav 12345000000" gives effect 1 at 12.345 s.
        requests.push_back({found.captured(1).toInt(), found.captured(2).toDouble() / 1e9});
    }
    return requests;
}

std::vector<Onset> Onsets(const std::vector<std::int16_t>& recording, int rate,
                          const std::vector<std::vector<std::int16_t>>& effects)
{
    // Quiet runs are left out, so silence in the recording cannot match every effect.
    std::unordered_map<std::uint64_t, std::vector<Place>> places;
    for (std::size_t e = 0; e < effects.size(); ++e) {
        // Indexes every offset, so runs overlap and a match can begin at any sample of an effect.
        for (std::size_t offset = 0; offset + RunLength <= effects[e].size(); ++offset) {
            if (Loudness(&effects[e][offset]) >= QuietTotal)
                places[Key(&effects[e][offset])].push_back({int(e), offset});
        }
    }
    // Each stretch of the recording that is an effect's samples, in order:
    // where the effect's first sample would be, and how long it goes on.
    struct Stretch {
        int effect;
        std::ptrdiff_t start;
        std::size_t length;
    };
    std::vector<Stretch> stretches;
    for (std::size_t t = 0; t + RunLength <= recording.size();) {
        Stretch longest{-1, 0, 0};
        if (Loudness(&recording[t]) >= QuietTotal) {
            if (const auto found = places.find(Key(&recording[t])); found != places.end()) {
                for (const Place& place : found->second) {
                    const auto& effect = effects[std::size_t(place.effect)];
                    std::size_t length = 0;
                    while (place.offset + length < effect.size() && t + length < recording.size() &&
                           effect[place.offset + length] == recording[t + length])
                        ++length;
                    // Keeps the longest candidate; start goes negative when the recording began
                    // partway through the effect.
                    if (length > longest.length)
                        longest = {place.effect, std::ptrdiff_t(t) - std::ptrdiff_t(place.offset), length};
                }
            }
        }
        // No match, or a key collision that fails within RunLength samples, moves on by one
        // sample.
        if (longest.length < RunLength) {
            ++t;
            continue;
        }
        stretches.push_back(longest);
        // Skips the matched samples, so each recording sample is in at most one stretch.
        t += longest.length;
    }
    // Stretches of one sound, split where a sample of the recording differs
    // from it, make one onset.
    std::vector<Onset> onsets;
    for (const Stretch& stretch : stretches) {
        const double at = double(stretch.start) / rate;
        // A later stretch whose start lies within 1.5 samples of the last onset's, same effect,
        // only adds to what was heard.
        if (!onsets.empty() && onsets.back().effect == stretch.effect && std::abs(onsets.back().at - at) < 1.5 / rate)
            onsets.back().heard += double(stretch.length) / rate;
        else
            onsets.push_back({stretch.effect, at, double(stretch.length) / rate});
    }
    return onsets;
}

namespace {

// Pairs in order, each request with the first unused onset of its effect
// that comes `base` to `base + window` seconds after it.
Pairing PairFrom(const std::vector<Request>& requests, const std::vector<Onset>& onsets, double base, double window)
{
    Pairing pairing;
    std::vector<bool> used(onsets.size(), false);
    std::size_t from = 0;
    for (const Request& request : requests) {
        bool found = false;
        for (std::size_t j = from; j < onsets.size() && !found; ++j) {
            // Delay is measured after shifting the request by base, the presumed offset of the
            // recording's clock.
            const double delay = onsets[j].at - request.at - base;
            // Stops at the first onset lying more than window past this request.
            if (delay > window)
                break;
            // Negative delay means earlier than the shifted request, so that onset cannot answer
            // it.
            if (used[j] || onsets[j].effect != request.effect || delay < 0)
                continue;
            used[j] = true;
            // Later requests search only past this onset, which keeps pairs in order.
            from = j + 1;
            found = true;
            pairing.lateness.push_back(delay);
        }
        if (found)
            ++pairing.paired;
        else
            pairing.unheard.push_back(request);
    }
    // Every onset no request took is reported as unasked.
    for (std::size_t j = 0; j < onsets.size(); ++j) {
        if (!used[j])
            pairing.unasked.push_back(onsets[j]);
    }
    return pairing;
}

}  // namespace

Pairing Pair(const std::vector<Request>& requests, const std::vector<Onset>& onsets, double window)
{
    Pairing best;
    best.unheard = requests;
    best.unasked = onsets;
    // Starts from nothing paired, so any base pairing at least one request replaces it.
    double bestBase = 0;
    for (const Request& request : requests) {
        for (const Onset& onset : onsets) {
            if (onset.effect != request.effect)
                continue;
            // Example: a request at 10.000 and an onset at 0.500 give base -9.5; a request at
            // 10.010 then pairs with an onset at 0.530 with delay 0.02.
            const double base = onset.at - request.at;
            Pairing pairing = PairFrom(requests, onsets, base, window);
            // Ties in pair count go to the larger base, but only when something is paired.
            if (pairing.paired > best.paired || (pairing.paired == best.paired && base > bestBase && pairing.paired)) {
                best = std::move(pairing);
                bestBase = base;
            }
        }
    }
    return best;
}

QString Describe(const std::vector<Request>& requests)
{
    QStringList parts;
    for (const Request& request : requests)
        parts << QString("%1 %2").arg(request.effect == Hit ? "hit" : "fire").arg(request.at, 0, 'f', 3);
    return parts.join(", ");
}

QString Describe(const std::vector<Onset>& onsets)
{
    QStringList parts;
    for (const Onset& onset : onsets)
        parts << QString("%1 %2 (%3 ms)")
                     .arg(onset.effect == Hit ? "hit" : "fire")
                     .arg(onset.at, 0, 'f', 3)
                     .arg(1000 * onset.heard, 0, 'f', 0);
    return parts.join(", ");
}

}  // namespace e2e::hearing
