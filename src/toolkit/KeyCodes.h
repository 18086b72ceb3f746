#pragma once

namespace tk {

// The key codes a window's KeyDown handler gets: the classic desktop's
// virtual-key codes, by their classic names. Letters and digits are their own
// upper-case character (A–Z 65–90, 0–9 48–57) and have no name here. Return
// is also the character code KeyPress gets for Enter. Plain numbers, as the
// handlers take them.
enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeySnapshot = 44,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyHelp = 47,
    vbKeyLeftWindows = 91,
    vbKeyApplications = 93,
    // The keypad: digits 96–105, then * + - . /.
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    // F1–F24: 112–135.
    vbKeyF1 = 112,
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145,
    // The punctuation keys of a US keyboard, each with its shifted character.
    vbKeySemicolon = 186,
    vbKeyEqual = 187,
    vbKeyComma = 188,
    vbKeyMinus = 189,
    vbKeyPeriod = 190,
    vbKeySlash = 191,
    vbKeyBackquote = 192,
    vbKeyOpenBracket = 219,
    vbKeyBackslash = 220,
    vbKeyCloseBracket = 221,
    vbKeyQuote = 222,
};

}  // namespace tk
