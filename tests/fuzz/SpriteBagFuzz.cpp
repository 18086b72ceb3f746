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
// a pixel of its own exactly where the sprite takes the pointer. Every text
// payload read as a number gives what the numeral says: blanks, one sign and
// digits make a number, an overflow when out of range, and anything else is a
// type mismatch.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "sprite/Bullet.h"
#include "toolkit/RuntimeError.h"

namespace {

constexpr std::array<std::string_view, 11> Keys{
    "BackColor",   "Enabled",   "BackStyle",   "Picture",  "Acceleration", "MaskColor",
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
    case 5: try { return tk::Picture::Load(payload);
        } catch (const tk::RuntimeError&) {
            return tk::Picture{};
        }
    default: return tk::Blob{payload};
    }
}

// What a numeral in text reads as: its value, or the error number.
struct Reading {
    long long value = 0;
    int error = 0;
    bool operator==(const Reading&) const = default;
};

template <class T>
Reading ExpectedReading(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const bool negative = text.starts_with('-');
    if (text.starts_with('+') || negative)
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return {0, tk::Err::TypeMismatch};
    // Exact as long as it stays within twice the widest range asked for.
    long long magnitude = 0;
    for (char digit : text) {
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > 2LL * std::numeric_limits<std::int32_t>::max())
            return {0, tk::Err::Overflow};
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return {0, tk::Err::Overflow};
    return {value, 0};
}

template <class Convert>
Reading ActualReading(Convert convert)
{
    try {
        return {static_cast<long long>(convert()), 0};
    } catch (const tk::RuntimeError& error) {
        return {0, error.Number()};
    }
}

void CheckNumeral(const std::string& text)
{
    const tk::Variant value = text;
    const Reading asLong = ActualReading([&] { return tk::ToLong(value); });
    const Reading asInteger = ActualReading([&] { return tk::ToInteger(value); });
    fuzz::Require(asLong == ExpectedReading<std::int32_t>(text), "'" + text + "' as a Long");
    fuzz::Require(asInteger == ExpectedReading<std::int16_t>(text), "'" + text + "' as an Integer");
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
        const tk::Variant value = ValueOf(kind, payload);
        if (const auto* text = std::get_if<std::string>(&value))
            CheckNumeral(*text);
        bag.Set(name, value);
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
