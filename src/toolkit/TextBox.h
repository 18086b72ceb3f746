#pragma once

#include <string>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Font.h"

namespace tk {

// A single-line text box. MaxLength limits what the user types (in
// characters, 0 for no limit).
class TextBox : public Control {
public:
    using Control::Control;

    std::string Text;
    int MaxLength = 0;
    OleColor BackColor = vbWindowBackground;
    OleColor ForeColor = vbWindowText;
    tk::Font Font;
};

}  // namespace tk
