#pragma once

#include "toolkit/Color.h"
#include "toolkit/Control.h"

namespace tk {

// A rectangle outline drawn on its parent's surface.
class Shape : public Control {
public:
    using Control::Control;

    int BorderWidth = 1;  // pixels, drawn inside the rectangle
    OleColor BorderColor = vbWindowText;
    bool BackOpaque = false;
    OleColor BackColor = vbWindowBackground;

    bool Windowed() const override { return false; }
};

}  // namespace tk
