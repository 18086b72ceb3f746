#pragma once

#include <string>
#include <string_view>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Font.h"

namespace tk {

// A single-line text box. MaxLength limits what the user types (in
// characters, 0 for no limit).
class TextBox : public Control {
public:
    TextBox(std::string name, int index = -1) : Control(ControlKind::TextBox, std::move(name), index) {}

    // What the box holds of text given to it, typed or pasted: a one-line
    // box holds no line break, so it keeps what stands before the first CR
    // or LF and leaves out every other control character (U+0000 to U+001F,
    // U+007F); then MaxLength cuts it, counting Unicode code points.
    std::string Fit(std::string_view text) const;

    const std::string& Text() const { return text_; }
    void Text(std::string value) { Set(text_, std::move(value)); }
    int MaxLength() const { return maxLength_; }
    void MaxLength(int value) { Set(maxLength_, value); }
    OleColor BackColor() const { return backColor_; }
    void BackColor(OleColor value) { Set(backColor_, value); }
    OleColor ForeColor() const { return foreColor_; }
    void ForeColor(OleColor value) { Set(foreColor_, value); }
    const tk::Font& Font() const { return font_; }
    void Font(tk::Font value) { Set(font_, std::move(value)); }

private:
    template <class T>
    void Set(T& field, T value)
    {
        field = std::move(value);
        Changed(Change::Look);
    }

    std::string text_;
    int maxLength_ = 0;
    OleColor backColor_ = vbWindowBackground;
    OleColor foreColor_ = vbWindowText;
    tk::Font font_;
};

}  // namespace tk
