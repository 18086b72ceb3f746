#include "toolkit/TextBox.h"

#include "toolkit/Utf8.h"

namespace tk {

std::string TextBox::Fit(std::string_view text) const
{
    // Control characters are single bytes in UTF-8, never part of a longer
    // sequence.
    std::string line;
    for (char c : text.substr(0, text.find_first_of("\r\n"))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            line += c;
    }
    return maxLength_ > 0 ? Utf8Prefix(line, static_cast<std::size_t>(maxLength_)) : line;
}

}  // namespace tk
