#pragma once

#include <string_view>

#include "toolkit/Design.h"

// Every design value of the name-entry window.
namespace FrmNameDesign {

inline constexpr std::string_view Caption = "       Enter Your Name";
inline constexpr tk::Single ClientWidth = 2925;
inline constexpr tk::Single ClientHeight = 990;
inline constexpr tk::OleColor BackColor = tk::RGB(128, 0, 128);

inline constexpr tk::FontDesign BoldFont{"Times New Roman", 12.0f, 700};

struct TextBoxDesign {
    tk::Rect Bounds;
    // A name field holds ten characters.
    int MaxLength;
    tk::OleColor BackColor;
    tk::OleColor ForeColor;
    tk::FontDesign Font;
    int TabIndex;
};

// First in the tab order, so it has the focus when the window opens.
inline constexpr TextBoxDesign Text1{{120, 120, 2655, 435}, 10, tk::RGB(192, 0, 0), tk::RGB(255, 255, 0), BoldFont, 0};

// Not the default button: Enter in the text box does not press it.
inline constexpr tk::ButtonDesign Command1{{840, 600, 1095, 375}, "&OK", BoldFont, true, 1};
inline constexpr bool Command1Default = false;

}  // namespace FrmNameDesign
