/*
 * Identifies picture data by its leading bytes, decodes it with the matching image decoder and
 * stores the pixels, a copy of the bytes and the resource number in one shared, read-only record.
 * An unrecognised header and any decoder failure both end as run-time error 481, so callers see
 * one error for every bad picture.
 */
#include "toolkit/Picture.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "toolkit/RuntimeError.h"
#include "toolkit/image/Decoders.h"

namespace tk {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix)
{
    // Input shorter than the prefix never matches, so empty or truncated data falls through to the
    // Invalid picture error.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

Picture Picture::Load(std::span<const std::uint8_t> bytes, int resourceId)
{
    PictureType type = PictureType::None;
    PixelImage pixels;
    try {
        if (StartsWith(bytes, {'G', 'I', 'F', '8'})) {
            type = PictureType::Gif;
            pixels = image::DecodeGif(bytes);
        } else if (StartsWith(bytes, {'B', 'M'})) {
            type = PictureType::Bitmap;
            pixels = image::DecodeBmp(bytes);
        } else if (StartsWith(bytes, {0, 0, 1, 0})) {
            type = PictureType::Icon;
            pixels = image::DecodeIco(bytes);
        } else {
            throw RuntimeError(Err::InvalidPicture);
        }
    } catch (const image::DecodeError&) {
        throw RuntimeError(Err::InvalidPicture);
    }
    Picture picture;
    // The record is const and shared, so every copy of the returned Picture points at it and
    // compares equal.
    picture.data_ =
        std::make_shared<const Data>(Data{type, std::move(pixels), {bytes.begin(), bytes.end()}, resourceId});
    return picture;
}

}  // namespace tk
