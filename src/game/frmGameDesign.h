#pragma once

#include <array>
#include <string_view>

#include "common/Texts.h"
#include "toolkit/Design.h"

// Every design value of the game window, in the order the design stores its
// controls (front to back).
namespace frmGameDesign {

inline constexpr std::string_view Caption = texts::Title;
inline constexpr tk::Single ClientWidth = 9510;
inline constexpr tk::Single ClientHeight = 6180;
inline constexpr tk::OleColor BackColor = 0x000000;
inline constexpr std::string_view IconFile = "kavrel.ico";
inline constexpr std::string_view PointerFile = "blank_pointer.ico";

inline constexpr tk::OleColor Black = 0x000000;
inline constexpr tk::OleColor Navy = 0x800000;
inline constexpr tk::OleColor Red = 0x0000FF;
inline constexpr tk::OleColor LightYellow = 0xC0FFFF;
inline constexpr tk::OleColor PaleBlue = 0xFFC0C0;
inline constexpr tk::OleColor LightBlue = 0xFF8080;

inline constexpr tk::FontDesign ButtonFont{"Times New Roman", 14.25f};
inline constexpr tk::FontDesign LabelFont{"Times New Roman", 12.0f, 400, true};
inline constexpr tk::FontDesign StageFont{"Times New Roman", 21.75f, 400, true};

// The launcher: a borderless picture box sizing itself to its picture.
inline constexpr tk::Rect Launcher{3480, 4560, 735, 975};
inline constexpr int LauncherTabIndex = 9;
inline constexpr int LauncherAtRest = 101;
inline constexpr int LauncherFiring = 102;
// The firing picture is 57 pixels high, so the firing launcher stands 855
// twips tall.
inline constexpr tk::Single LauncherFiringHeight = 855;

inline constexpr int Timer2Interval = 5000;
inline constexpr bool Timer2Enabled = false;
inline constexpr int Timer1Interval = 10;
inline constexpr bool Timer1Enabled = true;

// The panel of stage and end-of-game messages: black, borderless, hidden.
inline constexpr tk::Rect Frame1{840, 1560, 4695, 2775};
inline constexpr std::string_view Frame1Caption = "Frame1";
inline constexpr int Frame1TabIndex = 2;

inline constexpr tk::ButtonDesign CmdSave{{240, 2160, 1215, 375}, "Save", ButtonFont, false, 8};
inline constexpr tk::ButtonDesign CmdReplay{{1680, 2160, 1335, 375}, "Replay", ButtonFont, false, 7};
inline constexpr tk::ButtonDesign CmdExit{{3240, 2160, 1215, 375}, "OK", ButtonFont, false, 6};

// Lblstage 0 and 1 stand in the panel, 2 on the window.
inline constexpr std::array<tk::LabelDesign, 3> Lblstage{{
    {{240, 480, 4215, 855}, "Ready", Navy, LightYellow, StageFont, tk::Alignment::Center, false, 3},
    {{240, 1560, 4215, 495}, "Ready", Navy, Red, LabelFont, tk::Alignment::Center, false, 4},
    {{4320, 0, 1815, 375}, "Stage : 1", Black, PaleBlue, LabelFont, tk::Alignment::Center, false, 5},
}};

// A 3-pixel navy outline inset 120 twips in the panel.
inline constexpr tk::Rect Shape1{120, 120, 4455, 2535};
inline constexpr int Shape1BorderWidth = 3;
inline constexpr tk::OleColor Shape1BorderColor = Navy;
inline constexpr tk::OleColor Shape1BackColor = Red;

inline constexpr tk::Rect Image1{3120, 4680, 375, 615};

struct SpriteDesign {
    tk::Rect Bounds;
    bool Visible;
    int TabIndex;
    std::string_view Picture;
    std::string_view MaskPicture;
    // The saved extent, HIMETRIC: the control size in whole pixels.
    int ExtentX;
    int ExtentY;
};

inline constexpr SpriteDesign Blown{{480, 4680, 495, 405}, true, 22, "explosion.gif", "explosion_mask.bmp", 873, 714};
inline constexpr SpriteDesign BulletPic{{2520, 4440, 185, 375}, false, 21, "shot.gif", "shot_mask.bmp", 318, 661};

// The eleven targets, by index.
inline constexpr std::array<SpriteDesign, 11> Picture1{{
    {{720, 600, 495, 495}, true, 10, "green_ring.gif", "ring_mask.bmp", 873, 873},
    {{120, 480, 495, 495}, true, 11, "green_ring.gif", "ring_mask.bmp", 873, 873},
    {{1560, 600, 495, 495}, true, 12, "green_ring.gif", "ring_mask.bmp", 873, 873},
    {{2280, 840, 495, 495}, true, 13, "blue_ring.gif", "ring_mask.bmp", 873, 873},
    {{2880, 720, 615, 495}, true, 14, "spiky_star.gif", "spiky_star_mask.bmp", 1085, 873},
    {{3720, 600, 615, 495}, true, 15, "spiky_star.gif", "spiky_star_mask.bmp", 1085, 873},
    {{5040, 720, 615, 495}, true, 16, "spiky_star.gif", "spiky_star_mask.bmp", 1085, 873},
    {{240, 1200, 615, 495}, true, 17, "spiky_star.gif", "spiky_star_mask.bmp", 1085, 873},
    {{1440, 240, 615, 495}, true, 18, "spiky_star.gif", "spiky_star_mask.bmp", 1085, 873},
    {{1080, 960, 615, 495}, true, 19, "spiky_star.gif", "spiky_star_mask.bmp", 1085, 873},
    {{4200, 1080, 495, 495}, true, 20, "blue_ring.gif", "ring_mask.bmp", 873, 873},
}};
// The design stores the targets from index 10 down to index 0.
inline constexpr std::array<int, 11> Picture1StoredOrder{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
inline constexpr tk::OleColor SpriteBackColor = Black;

inline constexpr tk::LabelDesign LblScore{{2385, 0, 1125, 315},  "Score : 0", Black, LightBlue, LabelFont,
                                          tk::Alignment::Center, true,        1};
inline constexpr tk::LabelDesign LblReady{{120, 0, 1215, 375},   "Ready", Black, LightYellow, LabelFont,
                                          tk::Alignment::Center, false,   0};

struct MenuItemDesign {
    std::string_view Name;
    std::string_view Caption;
    bool Checked;
    std::string_view Shortcut = {};
};

inline constexpr std::string_view mnucontrolCaption = "&Control";
inline constexpr MenuItemDesign mnuMouse{"mnuMouse", "Use &Mouse", false};
inline constexpr MenuItemDesign mnukey{"mnukey", "Use &boardKey", true};
inline constexpr std::string_view mnuHelpCaption = "&Help";
// How to play comes first in the Help menu, and F1 opens it.
inline constexpr MenuItemDesign mnuHowToPlay{"mnuHowToPlay", "How to &Play", false, "F1"};
inline constexpr MenuItemDesign mnuABT{"mnuABT", "&About", false};

}  // namespace frmGameDesign
