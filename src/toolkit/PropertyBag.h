#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/Picture.h"

namespace tk {

// A saved file's bytes, the form in which a picture property is stored.
struct Blob {
    std::vector<std::uint8_t> bytes;
    bool operator==(const Blob&) const = default;
};

// A value of a property bag entry, with its stored type: Long (32-bit),
// Integer (16-bit), a flag, text, a picture object or a saved picture's
// bytes. Empty means "nothing".
using Variant = std::variant<std::monostate, std::int32_t, std::int16_t, bool, std::string, Picture, Blob>;

// Conversions of a stored value to a property's type. Each raises the
// run-time error a failed conversion raises: 13 (Type mismatch) for a value of
// the wrong kind, 6 (Overflow) for a number outside the range, 481 (Invalid
// picture) for bytes that are no picture.
std::int32_t ToLong(const Variant& value);
std::int16_t ToInteger(const Variant& value);
bool ToBoolean(const Variant& value);
Picture ToPicture(const Variant& value);

// Values equal as a bag compares them against a writing default: numbers by
// value whatever their width, pictures by identity.
bool SameValue(const Variant& a, const Variant& b);

// The named values a control saves with a window design. Names are matched
// without regard to case; entries keep the order in which they were written.
class PropertyBag {
public:
    struct Entry {
        std::string name;
        Variant value;
    };

    // The saved value, or `defaultValue` when the name is missing.
    Variant ReadProperty(std::string_view name, const Variant& defaultValue) const;
    // Stores the value, leaving the entry out when it equals the default.
    void WriteProperty(std::string_view name, const Variant& value, const Variant& defaultValue);
    // Stores the value as it is (the host's own entries, saved designs).
    void Set(std::string_view name, Variant value);

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace tk
