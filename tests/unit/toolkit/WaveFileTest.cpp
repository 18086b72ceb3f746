/*
 * Builds RIFF wave files byte by byte and checks two readers. DecodeWave must turn them into
 * single-channel samples at OutputRate, and ReadWaveFile must read files from disk under a size
 * limit. Put, Chunk, Fmt, Riff and Pcm16 compose little-endian fields into chunks, a format body
 * and a whole file. The tests combine these, sometimes with false sizes or a cut tail, to cover
 * each sample format, rate conversion, truncation, the length limits and each rejection message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/qt/sound/WaveFile.h"

namespace {

using tk::sound::DecodeWave;
using tk::sound::MaxSoundSamples;
using tk::sound::MaxWaveFileBytes;
using tk::sound::OutputRate;
using tk::sound::ReadWaveFile;
using tk::sound::Samples;
using tk::sound::WaveError;

using Bytes = std::vector<std::byte>;

// Appends the low width bytes of value, least significant first, since RIFF fields are
// little-endian; 0x1234 with width 2 gives 0x34 then 0x12.
void Put(Bytes& out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(std::byte((value >> (8 * i)) & 0xFF));
}

// Appends exactly four characters of a chunk tag with no terminator, so tag must have at least
// four.
void Put(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::byte(tag[i]));
}

// Writes tag, 32-bit size, body, and a pad byte after an odd-length body; the pad is not counted
// in the size. A nonzero claimed replaces the true size in the header, which lets a test declare
// more data than follows.
Bytes Chunk(const char* tag, const Bytes& body, std::uint32_t claimed = 0)
{
    Bytes out;
    Put(out, tag);
    Put(out, claimed ? claimed : std::uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2)
        out.push_back(std::byte{0});
    return out;
}

// Builds the 16-byte format body: format tag (1 integer PCM, 3 float, 0xFFFE extensible),
// channels, rate, then byte rate and block align derived from them, then bits per sample. One
// channel of 16 bits at rate r gives a byte rate of 2r and a block align of 2.
Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    Bytes out;
    Put(out, tag, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * bits / 8, 4);
    Put(out, channels * bits / 8, 2);
    Put(out, bits, 2);
    return out;
}

// The RIFF size counts "WAVE" and every chunk, but not the eight header bytes before it.
Bytes Riff(const std::vector<Bytes>& chunks)
{
    Bytes body;
    Put(body, "WAVE");
    for (const Bytes& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out;
    Put(out, "RIFF");
    Put(out, std::uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The unsigned cast writes each signed sample as its two's-complement bit pattern.
Bytes Pcm16(const std::vector<std::int16_t>& samples)
{
    Bytes out;
    for (std::int16_t s : samples)
        Put(out, std::uint16_t(s), 2);
    return out;
}

// The same short sound, a rising ramp, in every sample format the reader
// takes: each gives the same samples.
TEST(WaveFileTest, EverySampleFormatGivesTheSameSound)
{
    // Every value is a multiple of 256, so each encoding below represents it exactly and decoding
    // back to 16 bits loses nothing.
    const std::vector<std::int16_t> ramp = {-16384, -8192, 0, 8192, 16384};
    Bytes eight, twentyFour, thirtyTwo, floats, stereo;
    for (std::int16_t s : ramp) {
        // 8-bit samples are unsigned with 128 as silence: -16384 becomes -64 + 128 = 64.
        eight.push_back(std::byte(std::uint8_t((s >> 8) + 128)));
        // 24-bit and 32-bit samples carry the 16-bit value in their top bytes, so shifting left by
        // 8 or 16 with zero low bytes keeps the same level.
        Put(twentyFour, std::uint32_t(std::uint16_t(s)) << 8, 3);
        Put(thirtyTwo, std::uint32_t(std::uint16_t(s)) << 16, 4);
        // Float samples scale by 32768 to the range -1 to 1. memcpy takes the float's bit pattern
        // so Put can write it as four bytes.
        const float f = s / 32768.0f;
        std::uint32_t raw;
        std::memcpy(&raw, &f, 4);
        Put(floats, raw, 4);
        // Left and right 1000 apart: their mix is the ramp.
        Put(stereo, std::uint16_t(s - 1000), 2);
        Put(stereo, std::uint16_t(s + 1000), 2);
    }
    // An extensible format starts with the 16 plain bytes. Then come an extension size of 22, 16
    // valid bits, a channel mask of 0, and a sub-format whose first field is 1. The resize pads
    // the rest of the sub-format with zeros to 40 bytes in all.
    Bytes extensible = Fmt(0xFFFE, 1, OutputRate, 16);
    Put(extensible, 22, 2);
    Put(extensible, 16, 2);
    Put(extensible, 0, 4);
    Put(extensible, 1, 2);
    extensible.resize(40, std::byte{0});

    // The last case puts a 5-byte LIST chunk, padded to 6, before the format and a fact chunk
    // between format and data, so the reader must skip unknown chunks and step over the pad byte.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"16-bit", Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 16)), Chunk("data", Pcm16(ramp))})},
        {"8-bit", Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 8)), Chunk("data", eight)})},
        {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 24)), Chunk("data", twentyFour)})},
        {"32-bit", Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 32)), Chunk("data", thirtyTwo)})},
        {"float", Riff({Chunk("fmt ", Fmt(3, 1, OutputRate, 32)), Chunk("data", floats)})},
        {"stereo", Riff({Chunk("fmt ", Fmt(1, 2, OutputRate, 16)), Chunk("data", stereo)})},
        {"extensible", Riff({Chunk("fmt ", extensible), Chunk("data", Pcm16(ramp))})},
        {"other chunks, one of odd length",
         Riff({Chunk("LIST", Bytes(5, std::byte{'x'})), Chunk("fmt ", Fmt(1, 1, OutputRate, 16)),
               Chunk("fact", Bytes(4)), Chunk("data", Pcm16(ramp))})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeWave(c.file), Samples(ramp.begin(), ramp.end()));
    }
}

TEST(WaveFileTest, OtherRatesAreConvertedBetweenNeighbouringSamples)
{
    // 22050 Hz to 44100: every other sample lies halfway between two.
    const Bytes half = Riff({Chunk("fmt ", Fmt(1, 1, OutputRate / 2, 16)), Chunk("data", Pcm16({0, 1000, -1000}))});
    // Three input samples become six. Each is followed by the midpoint to the next, and the last,
    // having no next, is repeated: 0, 500, 1000, 0, -1000, -1000.
    EXPECT_EQ(DecodeWave(half), (Samples{0, 500, 1000, 0, -1000, -1000}));
    // 88200 Hz: every other sample.
    const Bytes twice =
        Riff({Chunk("fmt ", Fmt(1, 1, OutputRate * 2, 16)), Chunk("data", Pcm16({0, 10, 20, 30, 40, 50}))});
    // Doubling the rate keeps samples 0, 2 and 4 only: 0, 20, 40.
    EXPECT_EQ(DecodeWave(twice), (Samples{0, 20, 40}));
}

TEST(WaveFileTest, AFileCutShortPlaysWhatItHas)
{
    // The data chunk claims a million bytes and holds three samples and a
    // half.
    Bytes data = Pcm16({100, 200, 300});
    // A lone seventh byte, half a sample, must be dropped.
    data.push_back(std::byte{7});
    Bytes file = Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 16))});
    const Bytes cut = Chunk("data", data, 1'000'000);
    // Leaving off the chunk's last byte, the pad after the odd body, makes the file end on the odd
    // byte, far short of the claimed million.
    file.insert(file.end(), cut.begin(), cut.end() - 1);
    EXPECT_EQ(DecodeWave(file), (Samples{100, 200, 300}));
}

TEST(WaveFileTest, ASoundLongerThanTheLimitIsCutToIt)
{
    // A thousand samples over the limit, each of value 1. The decoder must keep exactly
    // MaxSoundSamples of them.
    const Samples quiet(MaxSoundSamples + 1000, 1);
    const Bytes file = Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 16)), Chunk("data", Pcm16(quiet))});
    EXPECT_EQ(DecodeWave(file).size(), MaxSoundSamples);
}

TEST(WaveFileTest, WhatCannotBePlayedSaysWhy)
{
    // Two valid samples, reused so that each case fails only on the part its name gives.
    const Bytes data = Chunk("data", Pcm16({1, 2}));
    const struct {
        const char* name;
        Bytes file;
        const char* why;
    } cases[] = {
        {"empty", {}, "it is not a RIFF wave file"},
        {"text", Bytes(100, std::byte{'x'}), "it is not a RIFF wave file"},
        {"no chunks", Riff({}), "it has no format chunk"},
        {"no data", Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 16))}), "it has no samples"},
        {"data first", Riff({data, Chunk("fmt ", Fmt(1, 1, OutputRate, 16))}), "its samples come before their format"},
        {"short format", Riff({Chunk("fmt ", Bytes(10)), data}), "its format chunk is too short"},
        {"compressed", Riff({Chunk("fmt ", Fmt(2, 1, OutputRate, 4)), data}), "its samples are compressed (format 2)"},
        {"no channels", Riff({Chunk("fmt ", Fmt(1, 0, OutputRate, 16)), data}), "it has 0 channels"},
        {"too many channels", Riff({Chunk("fmt ", Fmt(1, 9, OutputRate, 16)), data}), "it has 9 channels"},
        {"rate 0", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), data}), "its rate is 0 Hz"},
        {"rate too high", Riff({Chunk("fmt ", Fmt(1, 1, 400000, 16)), data}), "its rate is 400000 Hz"},
        {"12-bit", Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 12)), data}), "it has 12-bit samples"},
        {"16-bit float", Riff({Chunk("fmt ", Fmt(3, 1, OutputRate, 16)), data}), "it has 16-bit samples"},
    };
    // Each case must throw WaveError, and returning normally is a failure. The message must match
    // word for word, including the numbers taken from the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeWave(c.file);
            ADD_FAILURE() << "decoded";
        } catch (const WaveError& error) {
            EXPECT_STREQ(error.what(), c.why);
        }
    }
}

// Gives each test its own temporary folder, named from the run's random seed and the test's name.
// It is created before the test and removed with all its contents after.
class WaveFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                    ("kavrel-wave-" +
                                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// KAVREL_RESOURCES_DIR is a string macro joined to each file name at compile time.
TEST_F(WaveFileOnDiskTest, TheGamesOwnSoundsAreReadAtTheOutputRate)
{
    // Both are 22050 Hz: 7717 and 5512 samples (0.35 s and 0.25 s), each
    // of which becomes two.
    EXPECT_EQ(ReadWaveFile(KAVREL_RESOURCES_DIR "/Mystery0.wav").size(), 2u * 7717);
    EXPECT_EQ(ReadWaveFile(KAVREL_RESOURCES_DIR "/Mystery1.wav").size(), 2u * 5512);
}

TEST_F(WaveFileOnDiskTest, AMissingOrHugeFileIsNotRead)
{
    // A missing path and a directory both throw WaveError.
    EXPECT_THROW(ReadWaveFile((folder_ / "absent.wav").string()), WaveError);
    EXPECT_THROW(ReadWaveFile(folder_.string()), WaveError);

    // A well-formed file one byte over the limit.
    Bytes file = Riff({Chunk("fmt ", Fmt(1, 1, OutputRate, 16))});
    Put(file, "data");
    // The data chunk claims MaxWaveFileBytes, and the resize fills the rest with zero bytes up to
    // one byte over the limit, so only the file's size is wrong.
    Put(file, std::uint32_t(MaxWaveFileBytes), 4);
    file.resize(MaxWaveFileBytes + 1);
    const std::filesystem::path huge = folder_ / "huge.wav";
    std::ofstream(huge, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    try {
        ReadWaveFile(huge.string());
        ADD_FAILURE() << "read";
    } catch (const WaveError& error) {
        EXPECT_STREQ(error.what(), "it is larger than 8 MB");
    }
    // At the limit it plays.
    std::filesystem::resize_file(huge, MaxWaveFileBytes);
    // A file of exactly MaxWaveFileBytes is read, and its samples are cut to MaxSoundSamples.
    EXPECT_EQ(ReadWaveFile(huge.string()).size(), MaxSoundSamples);
}

}  // namespace
