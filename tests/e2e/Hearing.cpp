#include "Hearing.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace e2e::hearing {

namespace {

// How much of each effect's opening is looked for.
constexpr double OpeningSeconds = 0.05;
// An onset follows its effect's opening at least this closely ...
constexpr double MinLikeness = 0.6;
// ... and more closely than anything within this many seconds of it.
constexpr double Separation = 0.05;

std::vector<float> Floats(const std::vector<std::int16_t>& samples, std::size_t count)
{
    return {samples.begin(), samples.begin() + long(std::min(count, samples.size()))};
}

}  // namespace

std::vector<Request> Requests(const QString& gameLog)
{
    static const QRegularExpression line(R"(sound-request \S*Mystery([01])\.wav (\d+))");
    std::vector<Request> requests;
    for (auto match = line.globalMatch(gameLog); match.hasNext();) {
        const auto found = match.next();
        requests.push_back({found.captured(1).toInt(), found.captured(2).toDouble() / 1e9});
    }
    return requests;
}

std::vector<Onset> Onsets(const std::vector<std::int16_t>& recording, int rate,
                          const std::vector<std::vector<std::int16_t>>& effects)
{
    const auto opening = static_cast<std::size_t>(OpeningSeconds * rate);
    std::vector<std::vector<float>> openings;
    std::vector<double> openingEnergy;
    for (const auto& effect : effects) {
        openings.push_back(Floats(effect, opening));
        double energy = 0;
        for (float s : openings.back())
            energy += double(s) * s;
        openingEnergy.push_back(energy);
    }
    const std::vector<float> heard = Floats(recording, recording.size());
    const std::size_t length = opening;
    if (heard.size() < length)
        return {};
    // The energy of every window of the recording, from running sums.
    std::vector<double> runningEnergy(heard.size() + 1, 0);
    for (std::size_t i = 0; i < heard.size(); ++i)
        runningEnergy[i + 1] = runningEnergy[i] + double(heard[i]) * heard[i];

    // The best likeness at each position, and whose it is.
    const std::size_t positions = heard.size() - length + 1;
    std::vector<double> likeness(positions, 0);
    std::vector<int> whose(positions, -1);
    for (std::size_t t = 0; t < positions; ++t) {
        const double energy = runningEnergy[t + length] - runningEnergy[t];
        if (energy < 1e3 * double(length))
            continue;
        for (std::size_t e = 0; e < openings.size(); ++e) {
            if (openings[e].size() < length || openingEnergy[e] == 0)
                continue;
            double dot = 0;
            for (std::size_t k = 0; k < length; ++k)
                dot += double(heard[t + k]) * openings[e][k];
            const double value = dot / std::sqrt(energy * openingEnergy[e]);
            if (value > likeness[t]) {
                likeness[t] = value;
                whose[t] = int(e);
            }
        }
    }

    const auto separation = static_cast<std::size_t>(Separation * rate);
    std::vector<Onset> onsets;
    for (std::size_t t = 0; t < positions; ++t) {
        if (likeness[t] < MinLikeness)
            continue;
        const std::size_t from = t > separation ? t - separation : 0;
        const std::size_t to = std::min(positions, t + separation + 1);
        if (std::any_of(likeness.begin() + long(from), likeness.begin() + long(to),
                        [&](double other) { return other > likeness[t]; }))
            continue;
        if (!onsets.empty() && double(t) / rate - onsets.back().at < Separation)
            continue;
        onsets.push_back({whose[t], double(t) / rate, likeness[t]});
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
            const double delay = onsets[j].at - request.at - base;
            if (delay > window)
                break;
            if (used[j] || onsets[j].effect != request.effect || delay < 0)
                continue;
            used[j] = true;
            from = j + 1;
            found = true;
            pairing.lateness.push_back(delay);
        }
        if (found)
            ++pairing.paired;
        else
            pairing.unheard.push_back(request);
    }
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
    double bestBase = 0;
    for (const Request& request : requests) {
        for (const Onset& onset : onsets) {
            if (onset.effect != request.effect)
                continue;
            const double base = onset.at - request.at;
            Pairing pairing = PairFrom(requests, onsets, base, window);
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
        parts << QString("%1 %2 (%3)")
                     .arg(onset.effect == Hit ? "hit" : "fire")
                     .arg(onset.at, 0, 'f', 3)
                     .arg(onset.likeness, 0, 'f', 2);
    return parts.join(", ");
}

}  // namespace e2e::hearing
