#pragma once

#include <array>
#include <string_view>

#include "toolkit/Design.h"

// Every design value of the high-score window.
namespace FrmScoresDesign {

inline constexpr std::string_view Caption = "               High Scores";
inline constexpr tk::Single ClientWidth = 3015;
inline constexpr tk::Single ClientHeight = 4815;

inline constexpr tk::OleColor Navy = tk::RGB(0, 0, 128);
inline constexpr tk::OleColor Lavender = tk::RGB(128, 128, 255);
inline constexpr tk::OleColor Yellow = tk::RGB(255, 255, 0);
// The text colour of the rows that hold the player's entry.
inline constexpr tk::OleColor Highlight = tk::RGB(255, 255, 255);
inline constexpr tk::OleColor BackColor = Navy;

inline constexpr tk::FontDesign TitleFont{"Times New Roman", 14.25f, 700, true};
inline constexpr tk::FontDesign RowFont{"Times New Roman", 12.0f, 700};

inline constexpr tk::LabelDesign Label1{{600, 120, 1995, 375}, "High Scores", Navy, Lavender, TitleFont,
                                        tk::Alignment::Center};

// The ten rows, one place each, 360 twips apart. They run past the window's
// right edge and are clipped there; rows 1 and 2 keep their space before the dot.
inline constexpr std::array<tk::LabelDesign, 10> Label2{{
    {{240, 600, 3495, 375}, "1. None --- 0", Navy, Yellow, RowFont},
    {{240, 960, 3495, 375}, "2 .None --- 0", Navy, Yellow, RowFont},
    {{240, 1320, 3495, 375}, "3 .None --- 0", Navy, Yellow, RowFont},
    {{240, 1680, 3495, 375}, "4. None --- 0", Navy, Yellow, RowFont},
    {{240, 2040, 3495, 375}, "5. None --- 0", Navy, Yellow, RowFont},
    {{240, 2400, 3495, 375}, "6. None --- 0", Navy, Yellow, RowFont},
    {{240, 2760, 3495, 375}, "7. None --- 0", Navy, Yellow, RowFont},
    {{240, 3120, 3495, 375}, "8. None --- 0", Navy, Yellow, RowFont},
    {{240, 3480, 3495, 375}, "9. None --- 0", Navy, Yellow, RowFont},
    {{240, 3840, 3495, 375}, "10. None --- 0", Navy, Yellow, RowFont},
}};

// The row marker: a yellow arrow, beside row 0 at its design place.
inline constexpr tk::Rect Image1{0, 600, 225, 315};
inline constexpr std::string_view MarkerFile = "score_marker.bmp";

// The only control that takes the focus.
inline constexpr tk::ButtonDesign Command1{{600, 4320, 1455, 375}, "OK", RowFont, true, 0};

}  // namespace FrmScoresDesign
