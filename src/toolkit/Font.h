#pragma once

#include <string>

namespace tk {

// A control's font: face, size in points and style. Weight 400 is regular,
// 700 bold.
struct Font {
    std::string Name = "MS Sans Serif";
    float Size = 8.25f;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;

    bool Bold() const { return Weight >= 600; }
    bool operator==(const Font&) const = default;
};

}  // namespace tk
