#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "toolkit/image/Decoders.h"

// Pieces the decoders share: bounded little-endian reading, the size limit,
// and the device-independent bitmap that both BMP files and icons hold.
namespace tk::image::detail {

// No picture the program shows comes near this; anything larger is damaged
// data that would only waste memory.
inline constexpr std::int64_t kMaxPixels = 4096LL * 4096LL;

// Throws DecodeError unless both sides are positive and the area is sane.
void CheckSize(std::int64_t width, std::int64_t height);

// Reads little-endian fields from a byte range; every read past the end
// throws DecodeError instead of touching memory it was not given.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes, std::size_t pos = 0) : bytes_(bytes), pos_(pos) {}

    std::size_t Pos() const { return pos_; }
    std::size_t Remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::span<const std::uint8_t> Take(std::size_t count);
    void Skip(std::size_t count) { Take(count); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
};

enum class DibKind {
    // A BMP file's bitmap: the pixel bits sit where the file header says.
    File,
    // An icon's bitmap: the header counts the AND mask in its height, and the
    // XOR pixels then the mask follow the colour table directly.
    Icon,
};

// Decodes the bitmap whose BITMAPINFOHEADER starts at the beginning of `dib`.
// For DibKind::File, `pixelOffset` is where the pixel bits start within `dib`.
PixelImage DecodeDib(std::span<const std::uint8_t> dib, DibKind kind, std::size_t pixelOffset = 0);

}  // namespace tk::image::detail
