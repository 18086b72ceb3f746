/*
 * Reads the icon directory header, takes the first entry's size and offset, checks that those
 * bytes lie inside the file, and hands them to the shared DIB decoder as an icon. An image that
 * begins with the PNG signature is refused.
 */
#include <algorithm>
#include <iterator>

#include "toolkit/image/DecoderSupport.h"
#include "toolkit/image/Decoders.h"

namespace tk::image {

PixelImage DecodeIco(std::span<const std::uint8_t> bytes)
{
    detail::Reader dir(bytes);
    const std::uint16_t reserved = dir.U16();
    const std::uint16_t type = dir.U16();
    const std::uint16_t count = dir.U16();
    if (reserved != 0 || type != 1) {
        throw DecodeError("not an icon file");
    }
    if (count == 0) {
        throw DecodeError("icon file holds no images");
    }
    // The first entry's size fields are only hints (0 stands for 256); the
    // bitmap header inside says what is really there.
    dir.Skip(8);
    const std::uint32_t size = dir.U32();
    const std::uint32_t offset = dir.U32();
    // Testing the offset first and then comparing the size with what is left after it keeps the
    // 32-bit sum from wrapping: an offset of 10 and a size of 0xFFFFFFFF in a 100-byte file fails
    // the second test.
    if (offset > bytes.size() || size > bytes.size() - offset) {
        throw DecodeError("icon image lies outside the file");
    }
    const auto image = bytes.subspan(offset, size);
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (image.size() >= 4 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), image.begin())) {
        throw DecodeError("PNG icons are not supported");
    }
    return detail::DecodeDib(image, detail::DibKind::Icon);
}

}  // namespace tk::image
