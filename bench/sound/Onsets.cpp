// Finds where each of the two effects starts in a recording of the null
// sink: 16-bit mono raw samples at 44100 Hz on standard input, the wave
// files of effect 0 and 1 as arguments. Writes "onset SAMPLE EFFECT
// LIKENESS" a line, in order.
//
// An effect is found where the recording follows its samples from 20 to
// 50 ms closely (normalised correlation of at least 0.85) and more closely
// than at any position within 1 ms; its onset is 20 ms before. Our two
// effects follow that part of themselves less than 0.7 closely anywhere
// 1 ms or more away, and each other's less than 0.2, so each is told from
// the other, and what the server resampled (a file played at its own
// 22050 Hz) or converted otherwise is found too. The first 20 ms are left
// out: the firing sound fades in over them, and the null sink's monitor
// loses up to a block of what it had already passed on when the sink
// rewinds to start a sound at once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <vector>

#include "frontends/qt/sound/WaveFile.h"

namespace {

constexpr int Rate = tk::sound::OutputRate;
constexpr std::size_t Skipped = Rate / 50;
constexpr std::size_t Opening = Rate * 3 / 100;
constexpr double MinLikeness = 0.85;
constexpr std::size_t PeakRadius = Rate / 1000;
// Quieter than this on average over the opening is taken for silence.
constexpr double QuietEnergy = 1e4;

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s HIT.wav FIRING.wav < recording.raw\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<float>> openings;
    std::vector<double> openingEnergy;
    for (int i = 1; i <= 2; ++i) {
        const tk::sound::Samples samples = tk::sound::ReadWaveFile(argv[i]);
        std::vector<float> opening(Opening, 0.0f);
        if (samples.size() > Skipped)
            std::copy_n(samples.begin() + long(Skipped), std::min(Opening, samples.size() - Skipped), opening.begin());
        double energy = 0;
        for (float s : opening)
            energy += double(s) * s;
        openings.push_back(std::move(opening));
        openingEnergy.push_back(energy);
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::vector<float> heard(bytes.size() / 2);
    for (std::size_t i = 0; i < heard.size(); ++i)
        heard[i] = float(std::int16_t(std::uint16_t(std::uint8_t(bytes[2 * i])) |
                                      std::uint16_t(std::uint8_t(bytes[2 * i + 1])) << 8));
    if (heard.size() < Opening)
        return 0;
    const std::size_t positions = heard.size() - Opening + 1;
    std::vector<double> running(heard.size() + 1, 0);
    for (std::size_t i = 0; i < heard.size(); ++i)
        running[i + 1] = running[i] + double(heard[i]) * heard[i];
    std::vector<float> likeness(positions, 0);
    std::vector<signed char> whose(positions, -1);
    for (std::size_t t = 0; t < positions; ++t) {
        const double energy = running[t + Opening] - running[t];
        if (energy < QuietEnergy * Opening)
            continue;
        for (std::size_t e = 0; e < openings.size(); ++e) {
            float dot = 0;
            for (std::size_t k = 0; k < Opening; ++k)
                dot += heard[t + k] * openings[e][k];
            const double value = dot / std::sqrt(energy * openingEnergy[e]);
            if (value > likeness[t]) {
                likeness[t] = float(value);
                whose[t] = static_cast<signed char>(e);
            }
        }
    }
    for (std::size_t t = Skipped; t < positions; ++t) {
        if (likeness[t] < MinLikeness)
            continue;
        const std::size_t from = t > PeakRadius ? t - PeakRadius : 0;
        const std::size_t to = std::min(positions, t + PeakRadius + 1);
        if (std::any_of(likeness.begin() + long(from), likeness.begin() + long(to),
                        [&](float other) { return other > likeness[t]; }))
            continue;
        std::printf("onset %zu %d %.3f\n", t - Skipped, whose[t], likeness[t]);
    }
}
