/*
 * Converts stored property values to Long, Integer, Boolean and Picture, and keeps a property bag
 * as an ordered list of named entries matched without regard to case. The numeric conversions go
 * through ToNumber, which widens every number kind to long long before narrowing it to the target
 * type. A write compares the value against its default with SameValue and leaves out an equal
 * value, so reading back with the same default restores it. Both kinds of write first remove any
 * entry of the same name, so each name appears at most once and a rewritten entry moves to the
 * end.
 */
#include "toolkit/PropertyBag.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "toolkit/Numeric.h"
#include "toolkit/RuntimeError.h"

namespace tk {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    // Ranges of unequal length compare unequal because both ends are given; tolower gets unsigned
    // char values, so bytes above 0x7F are valid arguments.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A number held in text, as the language reads one: optional blanks and
// one sign, digits; anything else is a type mismatch, and digits beyond any
// integer's range an overflow.
long long NumberFromText(const std::string& text)
{
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    // The sign is set aside only for the digit check: "  -12 " leaves rest "-12" and digits "12",
    // while "+" alone leaves no digits and raises Type mismatch.
    const std::string_view digits = rest.starts_with('+') || rest.starts_with('-') ? rest.substr(1) : rest;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        Raise(Err::TypeMismatch);
    // from_chars reads a minus sign but no plus.
    if (rest.starts_with('+'))
        rest.remove_prefix(1);
    long long value = 0;
    // The text is all digits by now, so from_chars can fail only by range: "99999999999999999999"
    // is beyond long long.
    if (std::from_chars(rest.data(), rest.data() + rest.size(), value).ec != std::errc())
        Raise(Err::Overflow);
    return value;
}

long long ToNumber(const Variant& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    if (auto* v = std::get_if<std::int32_t>(&value))
        return *v;
    if (auto* v = std::get_if<std::int16_t>(&value))
        return *v;
    // True counts as -1, the language's numeric value of True.
    if (auto* v = std::get_if<bool>(&value))
        return *v ? -1 : 0;
    if (auto* v = std::get_if<std::string>(&value))
        return NumberFromText(*v);
    Raise(Err::TypeMismatch);
}

}  // namespace

std::int32_t ToLong(const Variant& value)
{
    return Narrow<std::int32_t>(ToNumber(value));
}

std::int16_t ToInteger(const Variant& value)
{
    return Narrow<std::int16_t>(ToNumber(value));
}

bool ToBoolean(const Variant& value)
{
    if (auto* text = std::get_if<std::string>(&value)) {
        // The words True and False, in any case, are taken first; any other text must be a number,
        // with non-zero meaning true.
        if (SameName(*text, "True"))
            return true;
        if (SameName(*text, "False"))
            return false;
    }
    return ToNumber(value) != 0;
}

Picture ToPicture(const Variant& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (auto* picture = std::get_if<Picture>(&value))
        return *picture;
    // A Blob loads with resource number 0, and damaged bytes raise 481 from Load.
    if (auto* blob = std::get_if<Blob>(&value))
        return Picture::Load(blob->bytes);
    Raise(Err::TypeMismatch);
}

bool SameValue(const Variant& a, const Variant& b)
{
    // Number here means int32, int16 or bool, so Integer 5 equals Long 5 and True equals -1.
    const bool aNumber = !std::holds_alternative<std::string>(a) && !std::holds_alternative<Picture>(a) &&
                         !std::holds_alternative<Blob>(a) && !std::holds_alternative<std::monostate>(a);
    const bool bNumber = !std::holds_alternative<std::string>(b) && !std::holds_alternative<Picture>(b) &&
                         !std::holds_alternative<Blob>(b) && !std::holds_alternative<std::monostate>(b);
    if (aNumber && bNumber)
        return ToNumber(a) == ToNumber(b);
    auto noPicture = [](const Variant& v) {
        auto* p = std::get_if<Picture>(&v);
        // An empty variant and an empty Picture both mean no picture, so a missing picture written
        // against an empty default is left out.
        return std::holds_alternative<std::monostate>(v) || (p && !*p);
    };
    if (noPicture(a) || noPicture(b))
        return noPicture(a) && noPicture(b);
    // Otherwise the variant comparison needs the same alternative, so a number never equals text
    // here, and pictures compare by identity.
    return a == b;
}

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const
{
    // The first match is returned.
    for (const Entry& entry : entries_) {
        if (SameName(entry.name, name))
            return entry.value;
    }
    return defaultValue;
}

void PropertyBag::WriteProperty(std::string_view name, const Variant& value, const Variant& defaultValue)
{
    std::erase_if(entries_, [&](const Entry& entry) { return SameName(entry.name, name); });
    if (!SameValue(value, defaultValue))
        entries_.push_back({std::string(name), value});
}

void PropertyBag::Set(std::string_view name, Variant value)
{
    std::erase_if(entries_, [&](const Entry& entry) { return SameName(entry.name, name); });
    entries_.push_back({std::string(name), std::move(value)});
}

}  // namespace tk
