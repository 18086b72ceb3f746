#pragma once

#include <string>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Font.h"

namespace tk {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// A caption drawn on its parent's surface. A caption wider than the label
// wraps within its width; lines below its height are cut off. An AutoSize
// label instead takes the width of its caption on one line and keeps its
// height of one text line, growing to the right.
class Label : public Control {
public:
    using Control::Control;

    const std::string& Caption() const { return caption_; }
    void Caption(std::string text);

    OleColor ForeColor = RGB(0, 0, 0);
    OleColor BackColor = vbButtonFace;
    bool Opaque = true;
    tk::Font Font;
    tk::Alignment Alignment = tk::Alignment::Left;
    bool AutoSize = false;

    bool Windowed() const override { return false; }
    // An AutoSize label takes its caption's width from the start, not only
    // once the caption first changes.
    void WindowLoaded() override { FitCaption(); }

private:
    void FitCaption();

    std::string caption_;
};

}  // namespace tk
