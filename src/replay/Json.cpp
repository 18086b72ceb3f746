/*
 * Writes JSON text. Json appends each token to one string and keeps a stack of open containers,
 * which BeforeValue checks to decide whether a comma goes before the next value. AppendJsonString
 * quotes text and uses Utf8SequenceLength so that only well-formed UTF-8 passes through unchanged.
 * Calls must nest properly: each Begin needs its matching End.
 */
#include "replay/Json.h"

#include <charconv>
#include <cmath>

namespace replay {

std::size_t Utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 are not accepted as lead bytes, because they could only start overlong
    // two-byte forms. Lead bytes above 0xF4 could only give values past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For E2 82 AC the value goes 0x2, then 0x82, then
        // 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // Rejects overlong forms, such as E0 80 80, which decodes to 0, below 0x800. Also rejects code
    // points past U+10FFFF and UTF-16 surrogate halves.
    if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendJsonString(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            // A bad byte becomes the UTF-8 bytes of U+FFFD, and only that one byte is skipped, so
            // decoding starts again at the next byte.
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out += text.substr(i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

void Json::BeforeValue()
{
    // A value right after a key takes no comma, because the key already placed one.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At the top level the stack is empty, so no comma is written.
    if (!hasValue_.empty()) {
        if (hasValue_.back())
            out_ += ',';
        hasValue_.back() = true;
    }
}

Json& Json::BeginObject()
{
    BeforeValue();
    out_ += '{';
    hasValue_.push_back(false);
    return *this;
}

Json& Json::EndObject()
{
    out_ += '}';
    hasValue_.pop_back();
    return *this;
}

Json& Json::BeginArray()
{
    BeforeValue();
    out_ += '[';
    hasValue_.push_back(false);
    return *this;
}

Json& Json::EndArray()
{
    out_ += ']';
    hasValue_.pop_back();
    return *this;
}

Json& Json::Key(std::string_view name)
{
    BeforeValue();
    AppendJsonString(out_, name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

Json& Json::String(std::string_view text)
{
    BeforeValue();
    AppendJsonString(out_, text);
    return *this;
}

Json& Json::Float(float value)
{
    if (!std::isfinite(value))
        return Null();
    BeforeValue();
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
    return *this;
}

Json& Json::Integer(std::int64_t value)
{
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

Json& Json::Bool(bool value)
{
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

Json& Json::Null()
{
    BeforeValue();
    out_ += "null";
    return *this;
}

}  // namespace replay
