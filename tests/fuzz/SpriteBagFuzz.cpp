// The sprite read from a saved design that may hold anything.
//
// Input: the sprite's size in pixels (2 bytes: width, height, each taken
// modulo 64, plus 1), then entries until the input ends, each a key byte, a
// kind byte, a 16-bit little-endian length and that many bytes of payload
// (cut short by the end of the input). The key picks one of the names below
// or a name of its own; the kind picks the stored type: nothing, Long,
// Integer, flag, text, a decoded picture, or picture bytes.
//
// Reading either succeeds or raises one of the conversion errors (6, 13,
// 481). What was read saves and reads back the same. The composed image has
// a pixel of its own exactly where the sprite takes the pointer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "sprite/Bullet.h"
#include "toolkit/RuntimeError.h"

namespace {

constexpr std::array<std::string_view, 11> Keys{
    "BackColor", "Enabled", "BackStyle", "Picture", "Acceleration", "MaskColor",
    "MaskPicture", "backcolor", "MASKPICTURE", "_ExtentX", "_ExtentY",
};

constexpr int TwipsPerPixel = 15;

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= size; }
    std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    fuzz::Bytes Take(std::size_t count)
    {
        const std::size_t n = std::min(count, size - pos);
        fuzz::Bytes bytes(data + pos, data + pos + n);
        pos += n;
        return bytes;
    }
};

template <class T>
T Number(const fuzz::Bytes& payload)
{
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < sizeof(T) && i < payload.size(); ++i)
        raw |= static_cast<std::uint64_t>(payload[i]) << (8 * i);
    return static_cast<T>(raw);
}

tk::Variant ValueOf(std::uint8_t kind, const fuzz::Bytes& payload)
{
    switch (kind % 7) {
    case 0: return std::monostate{};
    case 1: return Number<std::int32_t>(payload);
    case 2: return Number<std::int16_t>(payload);
    case 3: return !payload.empty() && (payload[0] & 1) != 0;
    case 4: return std::string(payload.begin(), payload.end());
    case 5:
        try {
            return tk::Picture::Load(payload);
        } catch (const tk::RuntimeError&) {
            return tk::Picture{};
        }
    default: return tk::Blob{payload};
    }
}

// Reads the bag into the sprite; the run-time error number, or 0.
int Read(Bullet& sprite, tk::PropertyBag& bag)
{
    try {
        sprite.ReadProperties(bag);
        return 0;
    } catch (const tk::RuntimeError& error) {
        return error.Number();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    const int widthPixels = in.Byte() % 64 + 1;
    const int heightPixels = in.Byte() % 64 + 1;
    tk::PropertyBag bag;
    while (!in.AtEnd()) {
        const std::uint8_t key = in.Byte();
        const std::uint8_t kind = in.Byte();
        const std::size_t length = in.Byte() | (static_cast<std::size_t>(in.Byte()) << 8);
        const fuzz::Bytes payload = in.Take(length);
        const std::string name = key < Keys.size() ? std::string(Keys[key]) : "Extra" + std::to_string(key);
        bag.Set(name, ValueOf(kind, payload));
    }

    Bullet sprite("Fuzz");
    sprite.Width(static_cast<tk::Single>(widthPixels * TwipsPerPixel));
    sprite.Height(static_cast<tk::Single>(heightPixels * TwipsPerPixel));
    const int error = Read(sprite, bag);
    fuzz::Require(error == 0 || error == tk::Err::Overflow || error == tk::Err::TypeMismatch ||
                      error == tk::Err::InvalidPicture,
                  "reading raised error " + std::to_string(error));

    const tk::PixelImage image = sprite.Composite();
    fuzz::Require(image.width == widthPixels && image.height == heightPixels, "the image is not the sprite's size");
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t alpha = image.at(x, y) >> 24;
            fuzz::Require(alpha == 0 || alpha == 255, "a pixel half see-through");
            fuzz::Require((alpha != 0) == sprite.TakesPointerAt(x, y), "pixel and pointer disagree");
        }
    }
    if (error != 0)
        return 0;

    tk::PropertyBag saved;
    sprite.WriteProperties(saved);
    Bullet again("Again");
    fuzz::Require(Read(again, saved) == 0, "what was read does not read back");
    // Button face is the colour the save leaves out, and a missing colour
    // reads as black.
    const tk::OleColor backColor = sprite.BackColor() == tk::vbButtonFace ? 0 : sprite.BackColor();
    fuzz::Require(again.BackColor() == backColor, "BackColor changed");
    fuzz::Require(again.Enabled() == sprite.Enabled(), "Enabled changed");
    fuzz::Require(again.BackStyle() == sprite.BackStyle(), "BackStyle changed");
    fuzz::Require(again.Acceleration() == sprite.Acceleration(), "Acceleration changed");
    fuzz::Require(again.MaskColor() == sprite.MaskColor(), "MaskColor changed");
    fuzz::Require(again.Picture() == sprite.Picture(), "Picture changed");
    fuzz::Require(again.MaskPicture() == sprite.MaskPicture(), "MaskPicture changed");
    return 0;
}
