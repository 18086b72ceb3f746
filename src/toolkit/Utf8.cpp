#include "toolkit/Utf8.h"

namespace tk {

namespace {
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::string Utf8Prefix(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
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
