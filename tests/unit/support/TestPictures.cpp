/*
 * Builds BMP and GIF files in memory from colour lists and loads them as tk::Picture. EncodeBmp
 * writes an uncompressed 24-bit bitmap. EncodeGif writes a GIF89a file with a palette, a
 * transparent index and a simple LZW stream. Put16 and Put32 write integers in little-endian byte
 * order, as both formats need.
 */
#include "support/TestPictures.h"

#include <algorithm>
#include <stdexcept>

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, unsigned value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::vector<int>& colors)
{
    // Each BMP row is padded to a multiple of 4 bytes. For example, width 3 gives 9 bytes of
    // pixels and a stride of 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out{'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header, which is also the pixel data
    // offset written two fields later.
    Put32(out, static_cast<unsigned>(54 + stride * height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(width));
    Put32(out, static_cast<unsigned>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    // A positive height means the rows are stored bottom-up, so the top row of colors is written
    // last.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const int c = colors.at(static_cast<std::size_t>(y * width + x));
            // BMP stores each pixel as blue, green, red, which is the reverse of 0xRRGGBB.
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
        }
        out.resize(out.size() + static_cast<std::size_t>(stride - width * 3), 0);
    }
    return out;
}

// A 256-colour GIF whose LZW stream clears the table often enough that every
// code stays 9 bits wide.
std::vector<std::uint8_t> EncodeGif(int width, int height, const std::vector<int>& colors)
{
    // The palette holds each distinct non-negative colour in first-seen order. Any negative colour
    // maps to the index just past it, which is declared transparent.
    std::vector<int> palette;
    for (int c : colors)
        if (c >= 0 && std::find(palette.begin(), palette.end(), c) == palette.end())
            palette.push_back(c);
    // Capping the palette at 255 colours keeps the transparent index within the 256 entries.
    if (palette.size() > 255)
        throw std::invalid_argument("too many colours for a test GIF");
    const int transparent = static_cast<int>(palette.size());

    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    // These header flags declare a 256-entry global colour table, which the loop below writes.
    // Unused entries are filled with black.
    out.insert(out.end(), {0xF7, 0, 0});
    for (int i = 0; i < 256; ++i) {
        const int c = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
        out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c)});
    }
    // This graphic control extension sets the transparency flag for index `transparent`.
    out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(transparent), 0});
    out.push_back(0x2C);
    Put32(out, 0);
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    out.push_back(0);
    // The LZW minimum code size is 8, so code 256 is clear, 257 is end, and codes start 9 bits
    // wide.
    out.push_back(8);

    std::vector<std::uint8_t> stream;
    unsigned long bits = 0;
    int bitCount = 0;
    // emit packs each 9-bit code into the byte stream least significant bit first, as GIF
    // requires.
    auto emit = [&](unsigned code) {
        bits |= static_cast<unsigned long>(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            stream.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = 0;
    emit(256);
    for (int c : colors) {
        // A decoder's table starts at 258 and grows by one with each code after the first. A clear
        // every 200 codes keeps it below 512, so codes never widen to 10 bits.
        if (sinceClear == 200) {
            emit(256);
            sinceClear = 0;
        }
        const auto found = std::find(palette.begin(), palette.end(), c);
        emit(c < 0 ? static_cast<unsigned>(transparent) : static_cast<unsigned>(found - palette.begin()));
        ++sinceClear;
    }
    emit(257);
    // The final partial byte is flushed here.
    if (bitCount > 0)
        stream.push_back(static_cast<std::uint8_t>(bits));
    // The data goes out in sub-blocks of at most 255 bytes, each led by its length. A zero-length
    // block ends the data, and 0x3B ends the file.
    for (std::size_t at = 0; at < stream.size(); at += 255) {
        const std::size_t block = std::min<std::size_t>(255, stream.size() - at);
        out.push_back(static_cast<std::uint8_t>(block));
        out.insert(out.end(), stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + block));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

tk::Picture BmpPicture(int width, int height, const std::vector<int>& colors)
{
    return tk::Picture::Load(EncodeBmp(width, height, colors));
}

tk::Picture GifPicture(int width, int height, const std::vector<int>& colors)
{
    return tk::Picture::Load(EncodeGif(width, height, colors));
}

tk::Picture SolidBmpPicture(int width, int height, int color)
{
    return BmpPicture(width, height, std::vector<int>(static_cast<std::size_t>(width * height), color));
}
