#pragma once

// The key codes a window's KeyDown handler gets: the classic desktop's
// virtual-key codes, by their classic names. Letters and digits are their own
// upper-case character (A–Z 65–90, 0–9 48–57) and have no name here. Return
// is also the character code KeyPress gets for Enter.
namespace tk {

inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyClear = 12;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;
inline constexpr int vbKeyPause = 19;
inline constexpr int vbKeyCapital = 20;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeySnapshot = 44;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyHelp = 47;
inline constexpr int vbKeyLeftWindows = 91;
inline constexpr int vbKeyApplications = 93;
// The keypad: digits 96–105, then * + - . /.
inline constexpr int vbKeyNumpad0 = 96;
inline constexpr int vbKeyMultiply = 106;
inline constexpr int vbKeyAdd = 107;
inline constexpr int vbKeySubtract = 109;
inline constexpr int vbKeyDecimal = 110;
inline constexpr int vbKeyDivide = 111;
// F1–F24: 112–135.
inline constexpr int vbKeyF1 = 112;
inline constexpr int vbKeyNumlock = 144;
inline constexpr int vbKeyScrollLock = 145;
// The punctuation keys of a US keyboard, each with its shifted character.
inline constexpr int vbKeySemicolon = 186;
inline constexpr int vbKeyEqual = 187;
inline constexpr int vbKeyComma = 188;
inline constexpr int vbKeyMinus = 189;
inline constexpr int vbKeyPeriod = 190;
inline constexpr int vbKeySlash = 191;
inline constexpr int vbKeyBackquote = 192;
inline constexpr int vbKeyOpenBracket = 219;
inline constexpr int vbKeyBackslash = 220;
inline constexpr int vbKeyCloseBracket = 221;
inline constexpr int vbKeyQuote = 222;

}  // namespace tk
