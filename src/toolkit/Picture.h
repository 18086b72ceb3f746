#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tk {

// Decoded pixels, row by row from the top-left corner, each 0xAARRGGBB with
// alpha 0 (no pixel of its own: a GIF's transparent index, an icon's masked
// pixel) or 255.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

enum class PictureType { None, Bitmap, Gif, Icon };

// A picture object: decoded once, shared by every holder and kept alive as
// long as any of them keeps it. Equality is identity, as for any object
// reference; an empty Picture is "no picture".
class Picture {
public:
    Picture() = default;

    // Decodes GIF, 24-bit BMP or icon data; run-time error 481 (Invalid
    // picture) for anything else or for damaged data.
    static Picture Load(std::span<const std::uint8_t> bytes, int resourceId = 0);

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const Picture& other) const { return data_ == other.data_; }

    PictureType Type() const { return data_ ? data_->type : PictureType::None; }
    const PixelImage& Pixels() const { return data_->pixels; }
    // The file the picture was decoded from; a saved picture is these bytes.
    const std::vector<std::uint8_t>& Encoded() const { return data_->encoded; }
    int WidthPixels() const { return data_ ? data_->pixels.width : 0; }
    int HeightPixels() const { return data_ ? data_->pixels.height : 0; }
    long UseCount() const { return data_.use_count(); }
    // The number of the program resource it was loaded from, 0 for none.
    int ResourceId() const { return data_ ? data_->resourceId : 0; }

private:
    struct Data {
        PictureType type;
        PixelImage pixels;
        std::vector<std::uint8_t> encoded;
        int resourceId;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace tk
