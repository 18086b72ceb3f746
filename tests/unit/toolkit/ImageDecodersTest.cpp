/*
 * Builds GIF, BMP and icon files byte by byte in memory and checks that DecodeGif, DecodeBmp and
 * DecodeIco turn them into the expected ARGB pixels, or refuse them with DecodeError, and that
 * tk::Picture::Load wraps the same decoding. Put16 and Put32 write little-endian fields for every
 * fixture builder. GIF bytes go from a GifSpec, whose code stream comes from LiteralEncoder or
 * PackCodes, through MakeGif. BMP bytes come from DibHeader and Bgrx through MakeBmp, and icons
 * wrap a Dib in MakeIco. ExpectPixels compares decoded pixels, while ExpectEveryTruncationRefused
 * and the single-byte damage sweep probe the refusal paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Picture.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/image/Decoders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tk::PixelImage;
using tk::image::DecodeBmp;
using tk::image::DecodeError;
using tk::image::DecodeGif;
using tk::image::DecodeIco;

// Packs an opaque colour as 0xAARRGGBB with alpha fixed at 0xFF, the layout the tests expect in
// PixelImage::argb.
constexpr std::uint32_t Argb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Zero in all four bytes: the value expected for GIF transparent-index pixels, GIF screen outside
// the image, and icon pixels hidden by mask or alpha.
constexpr std::uint32_t kClear = 0;
constexpr std::uint32_t kRed = Argb(255, 0, 0);
constexpr std::uint32_t kGreen = Argb(0, 255, 0);
constexpr std::uint32_t kBlue = Argb(0, 0, 255);
constexpr std::uint32_t kWhite = Argb(255, 255, 255);
constexpr std::uint32_t kBlack = Argb(0, 0, 0);

// Writes the low 16 bits low byte first; higher bits are dropped by the casts, e.g. 0x12345 writes
// 0x45 then 0x23.
void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, so 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// The ASSERTs stop the helper before the loop could index past a short vector; they return from
// this helper only, not from the calling test. The message gives the pixel as x,y, e.g. index 5 in
// a width-3 image reads "pixel 2,1".
void ExpectPixels(const PixelImage& image, int width, int height, const std::vector<std::uint32_t>& argb)
{
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.argb.size(), argb.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        EXPECT_EQ(image.argb[i], argb[i]) << "pixel " << i % width << "," << i / width;
    }
}

// Every shorter prefix of a file that needs all its bytes must be refused.
void ExpectEveryTruncationRefused(const Bytes& file, std::size_t neededLength,
                                  const std::function<PixelImage(std::span<const std::uint8_t>)>& decode)
{
    // Tries lengths 0 up to neededLength - 1; passing the full size means every byte is required,
    // while a smaller value leaves the trailing bytes optional.
    for (std::size_t length = 0; length < neededLength; ++length) {
        EXPECT_THROW(decode(std::span(file).first(length)), DecodeError) << "truncated to " << length << " bytes";
    }
}

// ---- GIF fixtures -----------------------------------------------------------

// LZW codes, each with the width it is written at, packed low bit first.
Bytes PackCodes(const std::vector<std::pair<int, int>>& codes)
{
    Bytes out;
    std::uint32_t pending = 0;
    int bits = 0;
    // pending holds bits not yet written and bits counts them; each code is ORed in above them and
    // whole bytes are flushed. Example: (4,3),(1,3),(2,3),(5,3) gives 4 | 1<<3 | 2<<6 = 140 over 9
    // bits, so 0x8C is written, 1 bit remains, then 5<<1 makes 10 over 4 bits.
    for (const auto& [code, width] : codes) {
        pending |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            bits -= 8;
        }
    }
    // A partly filled last byte is written with its unused high bits zero; the example above ends
    // with 0x0A.
    if (bits > 0) {
        out.push_back(static_cast<std::uint8_t>(pending));
    }
    return out;
}

// Writes pixels as bare literal codes. The decoder still adds a table entry
// for each, so the code width grows exactly as with a real encoder.
class LiteralEncoder {
public:
    // width_ starts at minCodeSize + 1 so the opening clear code that Clear writes has the width a
    // decoder expects.
    explicit LiteralEncoder(int minCodeSize) : minCodeSize_(minCodeSize), width_(minCodeSize + 1) { Clear(); }

    // Writes the clear code 1 << minCodeSize at the width in force before the reset, since the
    // decoder reads it at that width. It then restarts the width, and next_ becomes the first
    // entry after the clear and end codes, e.g. 6 for min code size 2.
    void Clear()
    {
        codes_.emplace_back(1 << minCodeSize_, width_);
        width_ = minCodeSize_ + 1;
        next_ = (1 << minCodeSize_) + 2;
        fresh_ = true;
    }

    // The code is written at the current width before any growth. The first literal after a clear
    // adds no table entry; each later one takes entry next_, and reaching 1 << width_ widens the
    // next code, capped at 12. With min code size 2: literals 1 and 2 at width 3 (next 7), literal
    // 3 at width 3 makes next 8 and width 4. next_ stops at 4096, a full table.
    void Literal(int index)
    {
        codes_.emplace_back(index, width_);
        if (!fresh_ && next_ < 4096) {
            ++next_;
            if (next_ == (1 << width_) && width_ < 12) {
                ++width_;
            }
        }
        fresh_ = false;
        // These record what the stream reached, so the long test can prove it really hit 12-bit
        // codes and a full table.
        widest_ = std::max(widest_, width_);
        tableFull_ = tableFull_ || next_ == 4096;
    }

    // Appends the end code (1 << minCodeSize) + 1 at the current width and packs everything;
    // codes_ keeps the end code, so Finish is meant to be called once, after the last literal.
    Bytes Finish()
    {
        codes_.emplace_back((1 << minCodeSize_) + 1, width_);
        return PackCodes(codes_);
    }

    int Widest() const { return widest_; }
    bool TableFilled() const { return tableFull_; }

private:
    int minCodeSize_;
    int width_;
    // The next free table entry as the decoder counts it.
    int next_ = 0;
    // True right after a clear, when the next literal adds no entry.
    bool fresh_ = true;
    int widest_ = 0;
    bool tableFull_ = false;
    // Every code written so far with its width, in order; only Finish packs them.
    std::vector<std::pair<int, int>> codes_;
};

// One clear, one literal per index, then the end code.
Bytes Literals(int minCodeSize, const std::vector<int>& indices)
{
    LiteralEncoder encoder(minCodeSize);
    for (const int index : indices) {
        encoder.Literal(index);
    }
    return encoder.Finish();
}

// Three bytes per colour, red, green, blue, with alpha dropped; kBlue gives 00 00 FF.
Bytes ColorTable(const std::vector<std::uint32_t>& colors)
{
    Bytes out;
    for (const std::uint32_t c : colors) {
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

// The flag bits for a table of 2^(n+1) entries.
std::uint8_t TableBits(std::size_t entries)
{
    // Smallest n with 2 << n at least entries: 2 entries give 0, 4 give 1, 16 give 3.
    std::uint8_t n = 0;
    while ((std::size_t{2} << n) < entries) {
        ++n;
    }
    return n;
}

// One image on one screen. transparent -1 means no transparent index; left, top, width and height
// place the image on the screen; an empty global or local vector writes no such table; lzw is the
// packed code stream before it is cut into sub-blocks.
struct GifSpec {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<std::uint32_t> global;
    int transparent = -1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<std::uint32_t> local;
    int minCodeSize = 2;
    Bytes lzw;
};

Bytes MakeGif(const GifSpec& spec)
{
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, spec.screenWidth);
    Put16(out, spec.screenHeight);
    // Flag 0x80 says a global table follows, and its low three bits give its size; the background
    // index and aspect bytes after it are zero.
    out.push_back(spec.global.empty() ? 0 : static_cast<std::uint8_t>(0x80 | TableBits(spec.global.size())));
    out.push_back(0);
    out.push_back(0);
    Append(out, ColorTable(spec.global));
    // A comment first: extensions the decoder has no use for are skipped.
    Append(out, {0x21, 0xFE, 3, 'h', 'i', '!', 0});
    // With no transparent index the control block still names index 1, but
    // with its flag off.
    if (spec.transparent >= 0) {
        // Graphic control extension: block size 4, flag byte with bit 0 marking the transparent
        // index, two delay bytes, the index, then the terminator.
        Append(out, {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<std::uint8_t>(spec.transparent), 0});
    } else {
        Append(out, {0x21, 0xF9, 4, 0x00, 0, 0, 1, 0});
    }
    // Image separator, then the image's position and size on the screen.
    out.push_back(0x2C);
    Put16(out, spec.left);
    Put16(out, spec.top);
    Put16(out, spec.width);
    Put16(out, spec.height);
    // 0x40 marks interlaced rows, 0x80 a local table with its size in the low bits.
    std::uint8_t flags = spec.interlaced ? 0x40 : 0;
    if (!spec.local.empty()) {
        flags |= 0x80 | TableBits(spec.local.size());
    }
    out.push_back(flags);
    Append(out, ColorTable(spec.local));
    out.push_back(static_cast<std::uint8_t>(spec.minCodeSize));
    // The code stream is cut into sub-blocks of at most 255 bytes, each led by its length; 600
    // bytes become 255, 255 and 90.
    for (std::size_t at = 0; at < spec.lzw.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, spec.lzw.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), spec.lzw.begin() + static_cast<std::ptrdiff_t>(at),
                   spec.lzw.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    // A zero-length sub-block ends the image data, and 0x3B ends the file.
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// Palette indices 0 to 3 are red, green, blue and white in most GIF fixtures.
const std::vector<std::uint32_t> kFourColors{kRed, kGreen, kBlue, kWhite};

// A 3x2 image filling its screen, with index 1 (green) transparent, so pixels 1 and 5 decode to
// kClear.
GifSpec TransparentGif()
{
    GifSpec spec;
    spec.screenWidth = spec.width = 3;
    spec.screenHeight = spec.height = 2;
    spec.global = kFourColors;
    spec.transparent = 1;
    spec.lzw = Literals(2, {0, 1, 2, 3, 0, 1});
    return spec;
}

// Interlacing stores rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9, so the literals
// are the row numbers in that order; palette entry i is red i*16.
GifSpec InterlacedGif()
{
    // One pixel per row, coloured by its row number, stored in interlace order.
    GifSpec spec;
    spec.screenWidth = spec.width = 1;
    spec.screenHeight = spec.height = 10;
    for (std::uint8_t i = 0; i < 16; ++i) {
        spec.global.push_back(Argb(static_cast<std::uint8_t>(i * 16), 0, 0));
    }
    spec.interlaced = true;
    spec.minCodeSize = 4;
    spec.lzw = Literals(4, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9});
    return spec;
}

TEST(GifDecoder, TransparentIndexGivesAlphaZero)
{
    // Transparency gives alpha zero, not a colour, so the green pixels come back as kClear.
    ExpectPixels(DecodeGif(MakeGif(TransparentGif())), 3, 2, {kRed, kClear, kBlue, kWhite, kRed, kClear});

    GifSpec opaque = TransparentGif();
    // With the control block's flag off, index 1 shows its green again.
    opaque.transparent = -1;
    ExpectPixels(DecodeGif(MakeGif(opaque)), 3, 2, {kRed, kGreen, kBlue, kWhite, kRed, kGreen});
}

TEST(GifDecoder, ScreenOutsideTheImageIsTransparent)
{
    GifSpec spec;
    spec.screenWidth = 4;
    spec.screenHeight = 3;
    spec.global = kFourColors;
    spec.left = 1;
    spec.top = 1;
    spec.width = 2;
    spec.height = 1;
    // A 2x1 image at (1,1) on a 4x3 screen lands at indices 1*4+1 = 5 and 6; every other screen
    // pixel stays kClear.
    spec.lzw = Literals(2, {2, 3});
    ExpectPixels(DecodeGif(MakeGif(spec)), 4, 3,
                 {kClear, kClear, kClear, kClear, kClear, kBlue, kWhite, kClear, kClear, kClear, kClear, kClear});

    // An image hanging over the screen's edge is cut off there.
    spec.left = 3;
    // At (3,2) the first image pixel lands at index 2*4+3 = 11 and the second falls past the right
    // edge.
    spec.top = 2;
    ExpectPixels(DecodeGif(MakeGif(spec)), 4, 3,
                 {kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kBlue});
}

TEST(GifDecoder, LocalColourTableWinsOverGlobal)
{
    GifSpec spec = TransparentGif();
    spec.transparent = -1;
    // A two-entry local table: indices 0 and 1 give black and white here, where the global table
    // would have given red and green.
    spec.local = {kBlack, kWhite};
    spec.lzw = Literals(2, {1, 0, 1, 0, 1, 0});
    ExpectPixels(DecodeGif(MakeGif(spec)), 3, 2, {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack});
}

TEST(GifDecoder, InterlacedRowsLandInPlace)
{
    // The expected rows are in natural top-to-bottom order, whatever order they were stored in.
    std::vector<std::uint32_t> rows;
    for (std::uint8_t y = 0; y < 10; ++y) {
        rows.push_back(Argb(static_cast<std::uint8_t>(y * 16), 0, 0));
    }
    ExpectPixels(DecodeGif(MakeGif(InterlacedGif())), 1, 10, rows);
}

// Code streams written out by hand with explicit widths (min code size 2:
// clear 4, end 5, first free entry 6; width 3 until entry 7 is taken).
TEST(GifDecoder, HandWrittenCodeStreams)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> codes;
        std::vector<int> indices;
    };
    // "code not yet in the table" reads 6 right after it would be defined, which decodes as the
    // previous string plus its own first index (3 3). In "table strings", 6 means 1 2; it is read
    // at width 3, then again at width 4 once entry 7 is added. "clear resets the width" has its
    // clear read at 4 bits, then 0 at 3 bits. The last case ends without an end code once the row
    // is full.
    const Case cases[] = {
        {"literals", {{4, 3}, {1, 3}, {2, 3}, {5, 3}}, {1, 2}},
        {"no leading clear", {{1, 3}, {2, 3}, {5, 3}}, {1, 2}},
        {"code not yet in the table", {{4, 3}, {3, 3}, {6, 3}, {5, 3}}, {3, 3, 3}},
        {"width grows after entry 7", {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}}, {1, 2, 3, 0}},
        {"table strings", {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {6, 4}, {5, 4}}, {1, 2, 1, 2, 1, 2}},
        {"clear resets the width", {{1, 3}, {2, 3}, {3, 3}, {4, 4}, {0, 3}, {5, 3}}, {1, 2, 3, 0}},
        {"stream stops after the last pixel", {{4, 3}, {1, 3}, {2, 3}}, {1, 2}},
    };
    for (const Case& c : cases) {
        GifSpec spec;
        // The image is exactly one row as long as the expected indices, so each stream has to fill
        // it.
        spec.screenWidth = spec.width = static_cast<int>(c.indices.size());
        spec.screenHeight = spec.height = 1;
        spec.global = kFourColors;
        spec.lzw = PackCodes(c.codes);
        std::vector<std::uint32_t> expected;
        for (const int i : c.indices) {
            expected.push_back(kFourColors[static_cast<std::size_t>(i)]);
        }
        SCOPED_TRACE(c.name);
        ExpectPixels(DecodeGif(MakeGif(spec)), spec.width, 1, expected);
    }
}

// Long enough to fill the whole 4096-entry table: the width climbs to 12 bits,
// stays there while the encoder holds back its clear code, and drops back after.
TEST(GifDecoder, CodeWidthGrowsToTwelveBitsAndWaitsForClear)
{
    for (const int minCodeSize : {2, 5, 8}) {
        SCOPED_TRACE("min code size " + std::to_string(minCodeSize));
        // Min code sizes 2, 5 and 8 give palettes of 4, 32 and 256 entries.
        const int colors = 1 << minCodeSize;
        std::vector<std::uint32_t> palette;
        for (int i = 0; i < colors; ++i) {
            // Each index gets its own colour (red i, green 255 - i), so a wrong index shows as a
            // wrong pixel.
            palette.push_back(Argb(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7));
        }
        LiteralEncoder encoder(minCodeSize);
        std::vector<std::uint32_t> expected;
        constexpr int kWidth = 100;
        constexpr int kHeight = 50;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            // The clear comes at pixel 4500, after the table has filled for all three sizes (size
            // 2 starts at entry 6 and fills after 4091 literals). The decoder must keep reading
            // 12-bit codes until it meets the clear.
            if (i == 4500) {
                encoder.Clear();
            }
            // Mixes the indices so that neighbouring pixels differ; i = 13 gives 92 mod 4 = 0.
            const int index = (i * 7 + i / 13) % colors;
            encoder.Literal(index);
            expected.push_back(palette[static_cast<std::size_t>(index)]);
        }
        // Checks the fixture itself reached 12 bits and a full table, or the decode below would
        // prove nothing.
        ASSERT_EQ(encoder.Widest(), 12);
        ASSERT_TRUE(encoder.TableFilled());

        GifSpec spec;
        spec.screenWidth = spec.width = kWidth;
        spec.screenHeight = spec.height = kHeight;
        spec.global = palette;
        spec.minCodeSize = minCodeSize;
        spec.lzw = encoder.Finish();
        ExpectPixels(DecodeGif(MakeGif(spec)), kWidth, kHeight, expected);
    }
}

TEST(GifDecoder, DamagedFilesAreRefused)
{
    for (const GifSpec& spec : {TransparentGif(), InterlacedGif()}) {
        const Bytes file = MakeGif(spec);
        // Only the trailer byte may go missing.
        ExpectEveryTruncationRefused(file, file.size() - 1, DecodeGif);
    }

    // Replaces the six-pixel TransparentGif stream with hand-packed codes.
    auto withCodes = [](std::vector<std::pair<int, int>> codes) {
        GifSpec spec = TransparentGif();
        spec.lzw = PackCodes(codes);
        return MakeGif(spec);
    };
    // Builds TransparentGif with one field edited.
    auto changed = [](const std::function<void(GifSpec&)>& change) {
        GifSpec spec = TransparentGif();
        change(spec);
        return MakeGif(spec);
    };
    // After clear and literal 1 the highest usable code is 6, so 7 is refused. A table code cannot
    // come first after a clear. The end code and the stream running out both cut off pixels before
    // the sixth one. Min code sizes 1 and 9 are refused, as are a missing colour table, a
    // zero-width screen, 65535 and 4097 square screens, and the hand-made 1x1 files with a bare
    // trailer, an unknown block byte, or a version that is neither 87a nor 89a.
    const std::pair<const char*, Bytes> cases[] = {
        {"code past the next free entry", withCodes({{4, 3}, {1, 3}, {7, 3}, {5, 3}})},
        {"table code straight after clear", withCodes({{4, 3}, {6, 3}, {5, 3}})},
        {"end code before the last pixel", withCodes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}})},
        {"codes run out before the last pixel", withCodes({{4, 3}, {0, 3}, {1, 3}})},
        {"no image data", withCodes({})},
        {"min code size 1", changed([](GifSpec& s) { s.minCodeSize = 1; })},
        {"min code size 9", changed([](GifSpec& s) { s.minCodeSize = 9; })},
        {"no colour table", changed([](GifSpec& s) { s.global.clear(); })},
        {"empty screen", changed([](GifSpec& s) { s.screenWidth = 0; })},
        {"huge screen", changed([](GifSpec& s) { s.screenWidth = s.screenHeight = 65535; })},
        {"just over the pixel limit", changed([](GifSpec& s) { s.screenWidth = s.screenHeight = 4097; })},
        {"trailer before any image", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
        {"unknown block", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x99}},
        {"not a GIF", Bytes{'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_THROW(DecodeGif(file), DecodeError) << name;
    }
}

// ---- BMP and icon fixtures --------------------------------------------------

Bytes DibHeader(std::uint32_t size, std::int32_t width, std::int32_t height, int bitsPerPixel,
                std::uint32_t colorsUsed = 0, std::uint32_t compression = 0)
{
    // Writes the 40-byte info header in order: size, width, height, one plane, bit count,
    // compression, zero image size, two resolution fields, colours used, zero colours important.
    Bytes out;
    Put32(out, size);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bitsPerPixel));
    Put32(out, compression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colorsUsed);
    Put32(out, 0);
    // A larger declared size, such as 108 or 124, is padded with zeros up to that size; a smaller
    // one, such as 12, still writes 40 bytes, so only the size field differs.
    out.resize(size < 40 ? 40 : size, 0);
    return out;
}

// Colour-table entries as blue, green, red and a zero fourth byte, the reverse of ColorTable's
// order.
Bytes Bgrx(const std::vector<std::uint32_t>& colors)
{
    Bytes out;
    for (const std::uint32_t c : colors) {
        Append(out, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                     static_cast<std::uint8_t>(c >> 16), 0});
    }
    return out;
}

// `gap` bytes sit between the colour table and the pixels, as some writers
// leave them; only the file header's offset finds the pixels then.
Bytes MakeBmp(const Bytes& header, const Bytes& table, const Bytes& pixels, std::size_t gap = 0)
{
    Bytes out{'B', 'M'};
    // The pixel offset counts the 14-byte file header, the info header, the table and the gap;
    // Bmp24 gets 14 + 40 = 54 and a total size of 70.
    const std::size_t offset = 14 + header.size() + table.size() + gap;
    Put32(out, static_cast<std::uint32_t>(offset + pixels.size()));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(offset));
    Append(out, header);
    Append(out, table);
    // Gap bytes are 0xAB, so pixels read from just after the table instead of at the offset would
    // come out wrong.
    out.resize(offset, 0xAB);
    Append(out, pixels);
    return out;
}

// 2x2, red green over blue white, stored bottom row first; the two padding
// bytes per row are junk that must not show up as pixels.
const Bytes k24BitRows{255, 0, 0, 255, 255, 255, 0xEE, 0xEE, 0, 0, 255, 0, 255, 0, 0xEE, 0xEE};

Bytes Bmp24()
{
    // A 2x2 24-bit bitmap with no table: 70 bytes, pixels at offset 54.
    return MakeBmp(DibHeader(40, 2, 2, 24), {}, k24BitRows);
}

TEST(BmpDecoder, TwentyFourBitRows)
{
    // A positive height means bottom-up rows, so the first stored row (blue, white) ends up at the
    // bottom.
    ExpectPixels(DecodeBmp(Bmp24()), 2, 2, {kRed, kGreen, kBlue, kWhite});
    // Top-down: the first stored row (blue, white) is the top one.
    ExpectPixels(DecodeBmp(MakeBmp(DibHeader(40, 2, -2, 24), {}, k24BitRows)), 2, 2, {kBlue, kWhite, kRed, kGreen});
    // V5 header, with a gap before the pixels.
    ExpectPixels(DecodeBmp(MakeBmp(DibHeader(124, 2, 2, 24), {}, k24BitRows, 6)), 2, 2, {kRed, kGreen, kBlue, kWhite});
}

TEST(BmpDecoder, OtherDepths)
{
    struct Case {
        const char* name;
        Bytes file;
        int width;
        int height;
        std::vector<std::uint32_t> expected;
    };
    // In the 1-bit row the first byte gives 1,0,1,1,0,0,0,0 and the top two bits of the second
    // give 0,1, making ten pixels. In the 4-bit file the bottom row 0x01 0x2F reads red, green,
    // blue and ignores the last nibble, while the top row 0x21 0x00 reads blue, green, red and is
    // listed first. In the 32-bit case blue's fourth byte is 7, yet it still comes out opaque.
    const Case cases[] = {
        // 1-bit, 10x1: bits spill into a second byte, low bits of the row are padding.
        {"1-bit",
         MakeBmp(DibHeader(40, 10, 1, 1), Bgrx({kBlack, kWhite}), {0b10110000, 0b01111111, 0xFF, 0xFF}),
         10,
         1,
         {kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}},
        // 4-bit, 3x2 bottom-up, high nibble first; a table of 3 entries.
        {"4-bit",
         MakeBmp(DibHeader(40, 3, 2, 4, 3), Bgrx({kRed, kGreen, kBlue}), {0x01, 0x2F, 0, 0, 0x21, 0x00, 0, 0}),
         3,
         2,
         {kBlue, kGreen, kRed, kRed, kGreen, kBlue}},
        // 8-bit in a V4 header, index 200 beyond a 2-entry table shows black.
        {"8-bit",
         MakeBmp(DibHeader(108, 3, 1, 8, 2), Bgrx({kGreen, kBlue}), {1, 0, 200, 0}, 2),
         3,
         1,
         {kBlue, kGreen, kBlack}},
        // 32-bit: the fourth byte is no alpha in a plain bitmap.
        {"32-bit", MakeBmp(DibHeader(40, 2, 1, 32), {}, {0, 0, 255, 0, 255, 0, 0, 7}), 2, 1, {kRed, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPixels(DecodeBmp(c.file), c.width, c.height, c.expected);
    }
}

TEST(BmpDecoder, DamagedFilesAreRefused)
{
    const Bytes good = Bmp24();
    // Every byte of these files is needed, the last pixel row included.
    ExpectEveryTruncationRefused(good, good.size(), DecodeBmp);
    const Bytes palettised = MakeBmp(DibHeader(40, 3, 1, 8, 2), Bgrx({kGreen, kBlue}), {1, 0, 1, 0});
    ExpectEveryTruncationRefused(palettised, palettised.size(), DecodeBmp);

    // Patches bytes 10 to 13, the file header's little-endian pixel offset.
    auto withOffset = [&](std::uint32_t offset) {
        Bytes file = good;
        file[10] = static_cast<std::uint8_t>(offset);
        file[11] = static_cast<std::uint8_t>(offset >> 8);
        file[12] = static_cast<std::uint8_t>(offset >> 16);
        file[13] = static_cast<std::uint8_t>(offset >> 24);
        return file;
    };
    // Offset 60 leaves only 10 of the 16 pixel bytes in a 70-byte file. A 2 GiB-wide 32-bit row
    // and a 5000x5000 image are refused even though only 16 pixel bytes follow. Three table
    // entries exceed the two a 1-bit image can index. Compression 1 and a 12-byte header size are
    // refused outright.
    const std::pair<const char*, Bytes> cases[] = {
        {"run-length compressed",
         MakeBmp(DibHeader(40, 2, 2, 8, 0, 1), Bgrx(std::vector<std::uint32_t>(256)), {0, 0, 0, 0, 0, 0, 0, 0})},
        {"16-bit", MakeBmp(DibHeader(40, 2, 2, 16), {}, Bytes(8, 0))},
        {"core header", MakeBmp(DibHeader(12, 2, 2, 24), {}, k24BitRows)},
        {"zero width", MakeBmp(DibHeader(40, 0, 2, 24), {}, k24BitRows)},
        {"zero height", MakeBmp(DibHeader(40, 2, 0, 24), {}, k24BitRows)},
        {"negative width", MakeBmp(DibHeader(40, -2, 2, 24), {}, k24BitRows)},
        {"most negative height", MakeBmp(DibHeader(40, 2, INT32_MIN, 24), {}, k24BitRows)},
        {"huge", MakeBmp(DibHeader(40, 5000, 5000, 24), {}, k24BitRows)},
        {"widest row", MakeBmp(DibHeader(40, INT32_MAX, 1, 32), {}, k24BitRows)},
        {"table larger than the depth allows",
         MakeBmp(DibHeader(40, 2, 2, 1, 3), Bgrx({kRed, kRed, kRed}), Bytes(8, 0))},
        {"pixels past the end", withOffset(60)},
        {"offset far past the end", withOffset(0xFFFFFFF0)},
        {"offset inside the file header", withOffset(4)},
        {"not a BMP", Bytes{'B', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_THROW(DecodeBmp(file), DecodeError) << name;
    }
}

// An icon file holding one image.
Bytes MakeIco(const Bytes& image, std::uint16_t type = 1, std::uint16_t count = 1)
{
    // Icon directory with reserved 0, type and count, then one 16-byte entry: width 2, height 2,
    // colour count 0, reserved 0, one plane, 24 bits, image size and offset 22 (6-byte header plus
    // this entry). The entry is written even when count is 0, and the image follows right after
    // it.
    Bytes out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, count);
    Append(out, {2, 2, 0, 0});
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, static_cast<std::uint32_t>(image.size()));
    Put32(out, 6 + 16);
    Append(out, image);
    return out;
}

Bytes Dib(const Bytes& header, const Bytes& table, const Bytes& xorBits, const Bytes& andBits)
{
    // An icon image is a bare DIB: header, table, colour bits, then the 1-bit AND mask, with no
    // 'BM' file header.
    Bytes out = header;
    Append(out, table);
    Append(out, xorBits);
    Append(out, andBits);
    return out;
}

// 2x2 red green over blue white; the mask (bottom row first, padded to 4
// bytes) hides the top-left and bottom-right pixels.
const Bytes kMaskDiagonal{0b01000000, 0, 0, 0, 0b10000000, 0, 0, 0};

Bytes Ico24()
{
    // The header's height of 4 counts the colour rows and the mask rows together for a 2x2 icon;
    // an odd height is refused below.
    return MakeIco(Dib(DibHeader(40, 2, 4, 24), {}, k24BitRows, kMaskDiagonal));
}

TEST(IcoDecoder, MaskedPixelsAreTransparent)
{
    struct Case {
        const char* name;
        Bytes file;
        std::vector<std::uint32_t> expected;
    };
    // In the 1-bit case the bottom row's bits 1,0 give white and black and the top row's 0,1 give
    // black and white; the diagonal mask then clears top-left and bottom-right. The 8-bit case has
    // an all-zero mask, so every pixel shows.
    const Case cases[] = {
        {"24-bit", Ico24(), {kClear, kGreen, kBlue, kClear}},
        {"1-bit",
         MakeIco(Dib(DibHeader(40, 2, 4, 1), Bgrx({kBlack, kWhite}), {0b10000000, 0, 0, 0, 0b01000000, 0, 0, 0},
                     kMaskDiagonal)),
         {kClear, kWhite, kWhite, kClear}},
        {"4-bit",
         MakeIco(Dib(DibHeader(40, 2, 4, 4, 4), Bgrx({kRed, kGreen, kBlue, kWhite}), {0x23, 0, 0, 0, 0x01, 0, 0, 0},
                     kMaskDiagonal)),
         {kClear, kGreen, kBlue, kClear}},
        {"8-bit",
         MakeIco(Dib(DibHeader(40, 2, 4, 8, 4), Bgrx({kRed, kGreen, kBlue, kWhite}), {2, 3, 0, 0, 0, 1, 0, 0},
                     Bytes(8, 0))),
         {kRed, kGreen, kBlue, kWhite}},
        // The alpha byte hides what the mask leaves: bottom-left is see-through.
        {"32-bit with alpha",
         MakeIco(Dib(DibHeader(40, 2, 4, 32), {}, {255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 200},
                     kMaskDiagonal)),
         {kClear, kGreen, kClear, kClear}},
        // Alpha zero throughout: an old icon that relies on its mask.
        {"32-bit without alpha",
         MakeIco(Dib(DibHeader(40, 2, 4, 32), {}, {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0},
                     kMaskDiagonal)),
         {kClear, kGreen, kBlue, kClear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPixels(DecodeIco(c.file), 2, 2, c.expected);
    }
}

TEST(IcoDecoder, PngIconsAreRefusedByName)
{
    // The 8-byte PNG signature where a DIB header would be.
    const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
    try {
        DecodeIco(MakeIco(png));
        FAIL() << "a PNG icon decoded";
    } catch (const DecodeError& e) {
        // The refusal names the reason rather than failing as some other kind of damage.
        EXPECT_STREQ(e.what(), "PNG icons are not supported");
    }
}

TEST(IcoDecoder, DamagedFilesAreRefused)
{
    const Bytes good = Ico24();
    // Every byte of the icon is needed, mask included.
    ExpectEveryTruncationRefused(good, good.size(), DecodeIco);

    const Bytes image = Dib(DibHeader(40, 2, 4, 24), {}, k24BitRows, kMaskDiagonal);
    // Patches the directory entry's image size (bytes 14 to 17) and offset (bytes 18 to 21).
    auto entryPointing = [&](std::uint32_t size, std::uint32_t offset) {
        Bytes file = good;
        for (int i = 0; i < 4; ++i) {
            file[14 + i] = static_cast<std::uint8_t>(size >> (8 * i));
            file[18 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
        }
        return file;
    };
    // The entry may claim one byte more than follows offset 22, point near the 32-bit limit, or
    // give a size whose sum with the offset passes 32 bits. Type 2 is refused, as are a negative
    // height and a missing mask. 0x40000000 colours used would need a table of four times that
    // many bytes.
    const std::pair<const char*, Bytes> cases[] = {
        {"no entries", MakeIco(image, 1, 0)},
        {"cursor", MakeIco(image, 2)},
        {"image past the end", entryPointing(static_cast<std::uint32_t>(image.size() + 1), 22)},
        {"offset past the end", entryPointing(4, 0xFFFFFFFE)},
        {"size wraps around", entryPointing(0xFFFFFFFF, 22)},
        {"odd height", MakeIco(Dib(DibHeader(40, 2, 3, 24), {}, k24BitRows, kMaskDiagonal))},
        {"top-down height", MakeIco(Dib(DibHeader(40, 2, -4, 24), {}, k24BitRows, kMaskDiagonal))},
        {"mask missing", MakeIco(Dib(DibHeader(40, 2, 4, 24), {}, k24BitRows, {}))},
        {"huge", MakeIco(Dib(DibHeader(40, 30000, 60000, 24), {}, k24BitRows, kMaskDiagonal))},
        {"colour table past the end", MakeIco(Dib(DibHeader(40, 2, 4, 24, 0x40000000), {}, k24BitRows, kMaskDiagonal))},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_THROW(DecodeIco(file), DecodeError) << name;
    }
}

// Whatever the bytes, a decoder either returns a picture or throws
// DecodeError: flipping each byte of a good file in turn must never crash
// (the sanitizer builds make that visible) nor let anything else escape.
TEST(ImageDecoders, SingleByteDamageNeverEscapes)
{
    // Each good file paired with the decoder for its format.
    const std::pair<Bytes, PixelImage (*)(std::span<const std::uint8_t>)> files[] = {
        {MakeGif(TransparentGif()), DecodeGif},
        {MakeGif(InterlacedGif()), DecodeGif},
        {Bmp24(), DecodeBmp},
        {Ico24(), DecodeIco},
    };
    for (const auto& [good, decode] : files) {
        for (std::size_t at = 0; at < good.size(); ++at) {
            // Extremes plus both sides of the sign bit, written at every offset.
            for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                Bytes file = good;
                file[at] = value;
                try {
                    const PixelImage image = decode(file);
                    // A picture that is returned must still hold exactly width × height pixels;
                    // DecodeError is allowed, and any other exception fails the test.
                    EXPECT_EQ(image.argb.size(), static_cast<std::size_t>(image.width) * image.height);
                } catch (const DecodeError&) {
                }
            }
        }
    }
}

// ---- Picture::Load ----------------------------------------------------------

TEST(PictureLoad, LoadsEachFormatAndKeepsItsBytes)
{
    // Load picks the format from the bytes alone.
    const std::pair<Bytes, tk::PictureType> cases[] = {
        {MakeGif(TransparentGif()), tk::PictureType::Gif},
        {Bmp24(), tk::PictureType::Bitmap},
        {Ico24(), tk::PictureType::Icon},
    };
    for (const auto& [bytes, type] : cases) {
        const tk::Picture picture = tk::Picture::Load(bytes);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture.Type(), type);
        // The encoded bytes are kept exactly as given.
        EXPECT_EQ(picture.Encoded(), bytes);
        EXPECT_EQ(picture.WidthPixels(), picture.Pixels().width);
        EXPECT_EQ(picture.HeightPixels(), picture.Pixels().height);
        // The resource id is 0 unless Load is given one, as on the line after the loop.
        EXPECT_EQ(picture.ResourceId(), 0);
    }
    EXPECT_EQ(tk::Picture::Load(Ico24(), 102).ResourceId(), 102);
    EXPECT_EQ(tk::Picture::Load(Bmp24()).Pixels().argb, (std::vector<std::uint32_t>{kRed, kGreen, kBlue, kWhite}));
}

TEST(PictureLoad, CopiesShareOnePicture)
{
    // A default picture is false, of type None, with zero width.
    const tk::Picture empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Type(), tk::PictureType::None);
    EXPECT_EQ(empty.WidthPixels(), 0);

    const tk::Picture first = tk::Picture::Load(Bmp24());
    // UseCount counts the copies sharing one loaded picture, and the copy's pixels are at the same
    // address.
    EXPECT_EQ(first.UseCount(), 1);
    const tk::Picture copy = first;
    EXPECT_EQ(copy, first);
    EXPECT_EQ(first.UseCount(), 2);
    EXPECT_EQ(&copy.Pixels(), &first.Pixels());

    // The same bytes loaded again make another picture.
    const tk::Picture again = tk::Picture::Load(Bmp24());
    // Equality goes by shared identity, so equal bytes loaded twice compare unequal.
    EXPECT_FALSE(again == first);
    EXPECT_FALSE(empty == first);
}

TEST(PictureLoad, BadDataIsInvalidPicture)
{
    Bytes truncatedGif = MakeGif(TransparentGif());
    truncatedGif.resize(truncatedGif.size() / 2);
    Bytes pngIcon = MakeIco({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    // Failures from every format, including DecodeError from a PNG icon, come out of Load as a
    // RuntimeError numbered InvalidPicture.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        {"truncated GIF", truncatedGif},
        {"bare BMP signature", {'B', 'M'}},
        {"PNG icon", pngIcon},
    };
    for (const auto& [name, bytes] : cases) {
        try {
            tk::Picture::Load(bytes);
            ADD_FAILURE() << name << " loaded";
        } catch (const tk::RuntimeError& e) {
            EXPECT_EQ(e.Number(), tk::Err::InvalidPicture) << name;
            EXPECT_EQ(e.Number(), 481) << name;
        }
    }
}

}  // namespace
