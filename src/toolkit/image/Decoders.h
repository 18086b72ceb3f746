#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

#include "toolkit/Picture.h"

// Decoders for the picture formats the program reads. Each takes a whole file
// and returns its pixels, or throws DecodeError with a message saying what is
// wrong; none reads past the data it is given, whatever the data holds.
namespace tk::image {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// GIF87a/GIF89a, first frame; the transparent colour index gives alpha 0.
PixelImage DecodeGif(std::span<const std::uint8_t> bytes);
// Windows BMP with a BITMAPINFOHEADER: 24-bit (and 1/4/8-bit palettes,
// 32-bit), bottom-up or top-down, no compression.
PixelImage DecodeBmp(std::span<const std::uint8_t> bytes);
// Windows .ico: the first image, 1/4/8/24/32-bit with its AND mask
// (masked pixels get alpha 0).
PixelImage DecodeIco(std::span<const std::uint8_t> bytes);

}  // namespace tk::image
