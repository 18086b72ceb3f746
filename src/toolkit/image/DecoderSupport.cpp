/*
 * Provides the decoders' shared parts. There is a bounds-checked little-endian Reader, a size
 * limit check, and DecodeDib, which turns a BMP file's or an icon's bitmap into rows of ARGB
 * pixels. DecodeDib reads the header, then the colour table, then the pixel bits and, for icons,
 * the AND mask. It writes the rows top first and stores a transparent pixel as 0.
 */
#include "toolkit/image/DecoderSupport.h"

#include <array>
#include <string>

namespace tk::image::detail {

void CheckSize(std::int64_t width, std::int64_t height)
{
    // Zero or negative sides are rejected first, so the area test below only sees positive values.
    if (width <= 0 || height <= 0) {
        throw DecodeError("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is empty or negative");
    }
    // Each side is at most 16,777,216, so the 64-bit product cannot overflow. For example, 4096 ×
    // 4097 passes the side checks but fails the area check.
    if (width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels) {
        throw DecodeError("picture size " + std::to_string(width) + "x" + std::to_string(height) + " is too large");
    }
}

std::uint8_t Reader::U8()
{
    return Take(1)[0];
}

std::uint16_t Reader::U16()
{
    const auto b = Take(2);
    // Little-endian: the first byte is the low one.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t Reader::U32()
{
    const auto b = Take(4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::span<const std::uint8_t> Reader::Take(std::size_t count)
{
    // pos_ can start past the end through the constructor, so it is tested before the subtraction.
    // Comparing against the remaining count avoids overflowing pos_ + count.
    if (pos_ > bytes_.size() || count > bytes_.size() - pos_) {
        throw DecodeError("the data ends early");
    }
    const auto part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
}

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return kOpaque | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// Bytes in one stored row: rows are padded to a whole number of 32-bit words.
std::uint64_t Stride(std::int64_t width, int bitsPerPixel)
{
    // Width 3 at 24 bits: 72 bits, rounded up to 3 words, gives 12 bytes.
    return static_cast<std::uint64_t>((width * bitsPerPixel + 31) / 32) * 4;
}

}  // namespace

PixelImage DecodeDib(std::span<const std::uint8_t> dib, DibKind kind, std::size_t pixelOffset)
{
    Reader header(dib);
    // The size of the header also tells where the colour table begins.
    const std::uint32_t headerSize = header.U32();
    // Everything from BITMAPINFOHEADER on (V4, V5) starts with the same 40
    // bytes; the older 12-byte core header is not used by anything we load.
    if (headerSize < 40) {
        throw DecodeError("unsupported bitmap header of " + std::to_string(headerSize) + " bytes");
    }
    // I32 is sign-extended into 64 bits, so a negative height keeps its sign.
    const std::int64_t width = header.I32();
    const std::int64_t storedHeight = header.I32();
    header.Skip(2);  // planes
    const int bitsPerPixel = header.U16();
    const std::uint32_t compression = header.U32();
    header.Skip(12);  // image size and resolution
    const std::uint32_t colorsUsed = header.U32();

    if (compression != 0) {
        throw DecodeError("compressed bitmaps are not supported");
    }
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        throw DecodeError("unsupported bitmap depth of " + std::to_string(bitsPerPixel) + " bits");
    }

    std::int64_t height = storedHeight;
    bool topDown = false;
    if (kind == DibKind::Icon) {
        // An icon's height covers both the pixels and the mask, so it must be positive and even;
        // 64 gives a 32-row picture.
        if (storedHeight <= 0 || storedHeight % 2 != 0) {
            throw DecodeError("icon bitmap height " + std::to_string(storedHeight) + " is not twice a picture height");
        }
        height = storedHeight / 2;
    } else if (storedHeight < 0) {
        topDown = true;
        height = -storedHeight;
    }
    CheckSize(width, height);

    Reader table(dib, headerSize);
    std::array<std::uint32_t, 256> palette;
    // Palette slots that the table leaves unset read as opaque black.
    palette.fill(kOpaque);
    std::uint64_t tableEntries = colorsUsed;
    if (bitsPerPixel <= 8) {
        // At most 256 entries at 8 bits, which fits the palette array, so no pixel index can go
        // past it.
        const std::uint32_t maxEntries = 1u << bitsPerPixel;
        if (tableEntries == 0) {
            tableEntries = maxEntries;
        } else if (tableEntries > maxEntries) {
            throw DecodeError("colour table of " + std::to_string(colorsUsed) + " entries for " +
                              std::to_string(bitsPerPixel) + "-bit pixels");
        }
        for (std::uint64_t i = 0; i < tableEntries; ++i) {
            const auto bgrx = table.Take(4);
            // Table entries are stored blue, green, red, then an unused byte.
            palette[i] = Rgb(bgrx[2], bgrx[1], bgrx[0]);
        }
    } else if (kind == DibKind::Icon) {
        // A deeper bitmap may still carry a table (a hint for 256-colour
        // displays); the icon's pixels follow it.
        if (tableEntries > table.Remaining() / 4) {
            throw DecodeError("the data ends early");
        }
        table.Skip(static_cast<std::size_t>(tableEntries * 4));
    }

    // Icon pixels follow the table directly; a file's pixels start at the offset its header gave.
    Reader pixelsReader(dib, kind == DibKind::Icon ? table.Pos() : pixelOffset);
    const std::uint64_t stride = Stride(width, bitsPerPixel);
    // The area limit keeps stride × height within range, and Take throws if the data is shorter.
    const auto bits = pixelsReader.Take(static_cast<std::size_t>(stride * height));
    std::span<const std::uint8_t> mask;
    const std::uint64_t maskStride = Stride(width, 1);
    if (kind == DibKind::Icon) {
        mask = pixelsReader.Take(static_cast<std::size_t>(maskStride * height));
    }

    // A 32-bit icon has real alpha, except from old tools that leave the
    // fourth byte zero everywhere and rely on the mask alone.
    bool iconAlpha = false;
    if (kind == DibKind::Icon && bitsPerPixel == 32) {
        // A 32-bit row has no padding, so every fourth byte is an alpha value.
        for (std::size_t i = 3; i < bits.size(); i += 4) {
            iconAlpha = iconAlpha || bits[i] != 0;
        }
    }

    PixelImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.argb.resize(static_cast<std::size_t>(width * height));
    for (std::int64_t y = 0; y < height; ++y) {
        // Without the top-down flag, the first stored row is the bottom of the picture.
        const std::int64_t stored = topDown ? y : height - 1 - y;
        const auto row = bits.subspan(static_cast<std::size_t>(stored * stride), static_cast<std::size_t>(stride));
        const auto maskRow = kind == DibKind::Icon ? mask.subspan(static_cast<std::size_t>(stored * maskStride),
                                                                  static_cast<std::size_t>(maskStride))
                                                   : mask;
        for (std::int64_t x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::uint32_t argb = kOpaque;
            bool transparent = false;
            switch (bitsPerPixel) {
            // Pixels are packed from the high bit down; x = 10 reads byte 1, shifted right by 5.
            case 1: argb = palette[(row[ux / 8] >> (7 - ux % 8)) & 1]; break;
            // The high half of each byte holds the left pixel.
            case 4: argb = palette[(row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xF]; break;
            case 8: argb = palette[row[ux]]; break;
            case 24: argb = Rgb(row[ux * 3 + 2], row[ux * 3 + 1], row[ux * 3]); break;
            default:
                argb = Rgb(row[ux * 4 + 2], row[ux * 4 + 1], row[ux * 4]);
                // Alpha is treated as on or off: values below 128 become fully transparent.
                transparent = iconAlpha && row[ux * 4 + 3] < 128;
                break;
            }
            // A set mask bit makes the pixel transparent, whatever its colour.
            if (kind == DibKind::Icon && ((maskRow[ux / 8] >> (7 - ux % 8)) & 1) != 0) {
                transparent = true;
            }
            // A transparent pixel is stored as 0, dropping its colour too.
            image.argb[static_cast<std::size_t>(y * width + x)] = transparent ? 0 : argb;
        }
    }
    return image;
}

}  // namespace tk::image::detail
