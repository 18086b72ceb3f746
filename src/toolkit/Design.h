#pragma once

#include <string_view>

#include "toolkit/Color.h"
#include "toolkit/Font.h"
#include "toolkit/Label.h"
#include "toolkit/Numeric.h"

namespace tk {

class Control;
class CommandButton;
class TextBox;

// The frame around a window's client area where no window manager gives one
// (the headless face, and a script whose first line gives none): a 4-pixel
// border each side, a 23-pixel title bar and a 20-pixel menu bar, in twips.
inline constexpr Single StandardFrameWidth = 120;
inline constexpr Single StandardFrameHeight = 765;

// Design values of a window's controls, as a window design stores them.
struct Rect {
    Single Left, Top, Width, Height;
};

struct FontDesign {
    std::string_view Name;
    float Size;
    int Weight = 400;
    bool Underline = false;

    tk::Font ToFont() const { return {std::string(Name), Size, Weight, false, Underline}; }
};

struct LabelDesign {
    Rect Bounds;
    std::string_view Caption;
    OleColor BackColor;
    OleColor ForeColor;
    FontDesign Font;
    tk::Alignment Alignment = tk::Alignment::Left;
    bool AutoSize = false;
    int TabIndex = -1;
};

struct ButtonDesign {
    Rect Bounds;
    std::string_view Caption;
    FontDesign Font;
    bool Visible = true;
    int TabIndex = -1;
};

void Place(Control& control, const Rect& bounds);
void Apply(Label& label, const LabelDesign& design);
void Apply(CommandButton& button, const ButtonDesign& design);

}  // namespace tk
