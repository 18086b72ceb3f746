/*
 * Decodes, checks, encodes and measures UTF-8 byte strings. NextCodePoint reads one character
 * strictly, rejecting overlong forms, surrogates and values above U+10FFFF. Utf8Prefix and
 * Utf8Length count characters by their lead bytes without checking them.
 */
#include "toolkit/Utf8.h"

namespace tk {

namespace {
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    // On a bad lead byte, pos has already moved past it; on a bad sequence it moves only past the
    // lead byte, so a scan such as IsUtf8 always advances.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return NotUtf8;
    }
    std::size_t next = pos;
    for (int i = 1; i < length; ++i, ++next) {
        if (next >= text.size() || !IsContinuation(static_cast<unsigned char>(text[next])))
            return NotUtf8;
        cp = (cp << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    // For example, C0 80 decodes to 0, but two bytes are needed only from 0x80 upward, so it is
    // overlong and rejected.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return NotUtf8;
    pos = next;
    return cp;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (NextCodePoint(text, pos) == NotUtf8)
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8Prefix(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        // seen counts lead bytes, and the loop stops at the lead byte of character count + 1:
        // Utf8Prefix("héllo", 2) stops before the l and keeps "hé".
        if (!IsContinuation(static_cast<unsigned char>(text[end])) && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t length = 0;
    for (char c : text)
        length += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return length;
}

}  // namespace tk
