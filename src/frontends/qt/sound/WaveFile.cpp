/*
 * Turns RIFF wave bytes into the shared output format. ReadWaveFile bounds the file size, reads
 * the whole file and hands it to DecodeWave. DecodeWave walks the chunks, takes the format from
 * the "fmt " chunk through ReadFormat, and converts the first "data" chunk after it with Convert.
 * Convert mixes each frame's channels to one float through SampleAt and resamples by linear
 * interpolation into 16-bit samples. Every failure is a WaveError whose text completes
 * SoundOutput's "cannot play <path>: " message.
 */
#include "frontends/qt/sound/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace tk::sound {

namespace {

// Format tags that are accepted; ReadFormat turns the extensible tag into one of the first two.
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// Files outside these channel and rate bounds are refused, not converted.
constexpr std::uint16_t MaxChannels = 8;
constexpr std::uint32_t MinRate = 1000;
constexpr std::uint32_t MaxRate = 384000;

// Reads width bytes (at most 4) starting at at, as a little-endian unsigned value: bytes 0x01 0x02
// at width 2 give 0x0201. The caller keeps at + width inside bytes.
std::uint32_t Le(std::span<const std::byte> bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= std::to_integer<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Compares the four bytes at at with the tag, leaving out its terminating zero; the caller makes
// sure four bytes are there.
bool IsTag(std::span<const std::byte> bytes, std::size_t at, const char (&tag)[5])
{
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    // Bytes of one frame (one sample per channel), computed from channels and bits rather than
    // taken from the file's block align.
    std::size_t frameBytes = 0;
};

Format ReadFormat(std::span<const std::byte> chunk)
{
    // Sixteen bytes hold tag, channels, rate, byte rate, block align and bits; the byte rate and
    // block align are not used.
    if (chunk.size() < 16)
        throw WaveError("its format chunk is too short");
    Format format;
    format.tag = static_cast<std::uint16_t>(Le(chunk, 0, 2));
    format.channels = static_cast<std::uint16_t>(Le(chunk, 2, 2));
    format.rate = Le(chunk, 4, 4);
    format.bits = static_cast<std::uint16_t>(Le(chunk, 14, 2));
    // The extensible form names the real format in the first two bytes of
    // its sub-format.
    if (format.tag == FormatExtensible) {
        if (chunk.size() < 40)
            throw WaveError("its extensible format chunk is too short");
        // The sub-format starts 24 bytes into the chunk, after the extension size, valid bits and
        // channel mask.
        format.tag = static_cast<std::uint16_t>(Le(chunk, 24, 2));
    }
    if (format.tag != FormatPcm && format.tag != FormatFloat)
        throw WaveError("its samples are compressed (format " + std::to_string(format.tag) + ")");
    if (format.channels < 1 || format.channels > MaxChannels)
        throw WaveError("it has " + std::to_string(format.channels) + " channels");
    if (format.rate < MinRate || format.rate > MaxRate)
        throw WaveError("its rate is " + std::to_string(format.rate) + " Hz");
    const bool pcmBits = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    if ((format.tag == FormatPcm && !pcmBits) || (format.tag == FormatFloat && format.bits != 32))
        throw WaveError("it has " + std::to_string(format.bits) + "-bit samples");
    // For example, stereo 24-bit gives 2 * 3 = 6 bytes per frame.
    format.frameBytes = std::size_t(format.channels) * (format.bits / 8);
    return format;
}

// One sample as a float in [-1, 1].
float SampleAt(std::span<const std::byte> data, std::size_t at, const Format& format)
{
    if (format.tag == FormatFloat) {
        const std::uint32_t raw = Le(data, at, 4);
        float value;
        std::memcpy(&value, &raw, 4);
        // NaN and infinities become silence, and louder values are clipped to full scale.
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    if (format.bits == 8)
        return (std::to_integer<int>(data[at]) - 128) / 128.0f;
    // Wider samples: the top 16 bits are plenty for the output.
    const std::size_t width = format.bits / 8;
    // Little-endian, so the top 16 bits are the sample's last two bytes: for 24 bits, the bytes at
    // at+1 and at+2.
    const auto top = static_cast<std::int16_t>(Le(data, at + width - 2, 2));
    return top / 32768.0f;
}

// Mixes the frames to one channel and converts the rate, by linear
// interpolation between neighbouring frames.
Samples Convert(std::span<const std::byte> data, const Format& format)
{
    // A trailing partial frame is dropped, and data shorter than one frame gives an empty sound,
    // not an error.
    const std::size_t frames = data.size() / format.frameBytes;
    if (frames == 0)
        return {};
    auto mono = [&](std::size_t frame) {
        float sum = 0;
        for (std::size_t c = 0; c < format.channels; ++c)
            sum += SampleAt(data, frame * format.frameBytes + c * (format.bits / 8), format);
        return sum / float(format.channels);
    };
    // Input frames per output sample: at 22050 Hz the step is 0.5, so output i reads position i/2,
    // which falls halfway between two frames when i is odd.
    const double step = double(format.rate) / OutputRate;
    // Output length is frames * 44100 / rate: 1000 frames at 22050 Hz give 2000 samples, capped at
    // MaxSoundSamples.
    const auto count = std::min<std::size_t>(MaxSoundSamples, static_cast<std::size_t>(double(frames) / step));
    Samples out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = double(i) * step;
        const auto frame = static_cast<std::size_t>(position);
        const float fraction = float(position - double(frame));
        const float a = mono(frame);
        // The last frame has no right neighbour, so its value is held.
        const float b = frame + 1 < frames ? mono(frame + 1) : a;
        // Scaled by 32767 and clamped before rounding, so a full-scale value cannot wrap around.
        out[i] = static_cast<std::int16_t>(
            std::lround(std::clamp((a + (b - a) * fraction) * 32767.0f, -32768.0f, 32767.0f)));
    }
    return out;
}

}  // namespace

Samples DecodeWave(std::span<const std::byte> file)
{
    if (file.size() < 12 || !IsTag(file, 0, "RIFF") || !IsTag(file, 8, "WAVE"))
        throw WaveError("it is not a RIFF wave file");
    std::optional<Format> format;
    // Chunks: a four-byte tag, a 32-bit length, the body, a pad byte after
    // an odd body. A chunk that runs past the end is cut to the file, as a
    // file cut short still plays what it has.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        // The declared length is cut to the bytes left after the 8-byte header.
        const std::size_t length = std::min<std::size_t>(Le(file, at + 4, 4), file.size() - at - 8);
        const std::span<const std::byte> body = file.subspan(at + 8, length);
        if (IsTag(file, at, "fmt "))
            format = ReadFormat(body);
        else if (IsTag(file, at, "data")) {
            if (!format)
                throw WaveError("its samples come before their format");
            // Only the first data chunk after a format is used; nothing after it is read.
            return Convert(body, *format);
        }
        // An odd body is followed by a pad byte, so a length of 5 moves at by 8 + 5 + 1 = 14. A
        // cut chunk moves at past the end, which ends the walk.
        at += 8 + length + (length & 1);
    }
    // Reached when no whole chunk header is left.
    throw WaveError(format ? "it has no samples" : "it has no format chunk");
}

Samples ReadWaveFile(const std::string& path)
{
    std::error_code error;
    // The error_code form reports a missing or unreadable file through error instead of throwing,
    // and that becomes a WaveError here.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw WaveError("cannot read it: " + error.message());
    // Checked before the buffer is allocated, so this limit bounds memory.
    if (size > MaxWaveFileBytes)
        throw WaveError("it is larger than " + std::to_string(MaxWaveFileBytes / (1024 * 1024)) + " MB");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::byte> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw WaveError("cannot read it");
    return DecodeWave(bytes);
}

}  // namespace tk::sound
