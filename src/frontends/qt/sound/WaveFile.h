#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tk::sound {

// The one format the sound path plays: 16-bit signed mono samples at this
// rate. Every wave file is turned into it once, when first played.
inline constexpr int OutputRate = 44100;

// Hard limits, so a huge or hostile file costs a bounded amount of memory:
// a file larger than this is not read at all ...
inline constexpr std::uintmax_t MaxWaveFileBytes = 8 * 1024 * 1024;
// ... and a sound longer than this is cut to it.
inline constexpr std::size_t MaxSoundSamples = 10 * OutputRate;

// A wave file that cannot be played, and why.
class WaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Samples = std::vector<std::int16_t>;

// Decodes a RIFF wave file held in memory: PCM of 8, 16, 24 or 32 bits or
// 32-bit float, 1 to 8 channels, any rate from 1000 to 384000 Hz. The
// channels are mixed to one and the rate converted to OutputRate. Throws
// WaveError for anything else.
Samples DecodeWave(std::span<const std::byte> file);

// Reads and decodes a wave file; throws WaveError when it is missing, too
// large or not a playable wave file.
Samples ReadWaveFile(const std::string& path);

}  // namespace tk::sound
