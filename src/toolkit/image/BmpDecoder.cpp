/*
 * Checks a BMP file's 14-byte header for the "BM" mark and the offset of the pixel bits. It then
 * hands the rest of the data to the shared bitmap decoder, with that offset made relative to the
 * data after the header.
 */
#include "toolkit/image/DecoderSupport.h"
#include "toolkit/image/Decoders.h"

namespace tk::image {

PixelImage DecodeBmp(std::span<const std::uint8_t> bytes)
{
    detail::Reader file(bytes);
    // Take throws DecodeError on data shorter than two bytes, before the mark is read.
    const auto magic = file.Take(2);
    if (magic[0] != 'B' || magic[1] != 'M') {
        throw DecodeError("not a BMP file");
    }
    file.Skip(8);  // file size and reserved words, which writers often get wrong
    const std::uint32_t pixelOffset = file.U32();
    constexpr std::size_t kFileHeaderSize = 14;
    // This check keeps the subtraction below from wrapping; an offset of 54 becomes 40 within the
    // bitmap data.
    if (pixelOffset < kFileHeaderSize) {
        throw DecodeError("BMP pixel data would start inside the file header");
    }
    return detail::DecodeDib(bytes.subspan(kFileHeaderSize), detail::DibKind::File, pixelOffset - kFileHeaderSize);
}

}  // namespace tk::image
