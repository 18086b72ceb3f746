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
    Label(std::string name, int index = -1) : Control(ControlKind::Label, std::move(name), index) {}

    const std::string& Caption() const { return caption_; }
    void Caption(std::string text);
    OleColor ForeColor() const { return foreColor_; }
    void ForeColor(OleColor value);
    OleColor BackColor() const { return backColor_; }
    void BackColor(OleColor value);
    bool Opaque() const { return opaque_; }
    void Opaque(bool value);
    const tk::Font& Font() const { return font_; }
    void Font(tk::Font value);
    tk::Alignment Alignment() const { return alignment_; }
    void Alignment(tk::Alignment value);
    bool AutoSize() const { return autoSize_; }
    void AutoSize(bool value);

    // An AutoSize label takes its caption's width from the start, not only
    // once the caption first changes.
    void WindowLoaded() override { FitCaption(); }

private:
    void FitCaption();

    std::string caption_;
    OleColor foreColor_ = RGB(0, 0, 0);
    OleColor backColor_ = vbButtonFace;
    bool opaque_ = true;
    tk::Font font_;
    tk::Alignment alignment_ = tk::Alignment::Left;
    bool autoSize_ = false;
};

}  // namespace tk
