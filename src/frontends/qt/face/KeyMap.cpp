/*
 * Maps a Qt key and its modifiers to the KeyDown code and KeyPress character a form receives.
 * VirtualKeyCode tries four sources in order: the keypad's own codes when Qt flags the key as
 * coming from the keypad, the letters and digits, the function keys, and then the KeyCodes table.
 * TranslateKey pairs that code with the first character of the typed text.
 */
#include "frontends/qt/face/KeyMap.h"

#include <utility>

#include "toolkit/KeyCodes.h"

namespace tk::qt {

namespace {

// Keys whose code is not their own character. Shifted punctuation keeps the
// code of its key, as the keyboard has one key for both.
constexpr std::pair<int, int> KeyCodes[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Print, vbKeySnapshot},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Help, vbKeyHelp},
    {Qt::Key_NumLock, vbKeyNumlock},
    {Qt::Key_ScrollLock, vbKeyScrollLock},
    {Qt::Key_Meta, vbKeyLeftWindows},
    {Qt::Key_Menu, vbKeyApplications},
    {Qt::Key_Semicolon, vbKeySemicolon},
    {Qt::Key_Colon, vbKeySemicolon},
    {Qt::Key_Equal, vbKeyEqual},
    {Qt::Key_Plus, vbKeyEqual},
    {Qt::Key_Comma, vbKeyComma},
    {Qt::Key_Less, vbKeyComma},
    {Qt::Key_Minus, vbKeyMinus},
    {Qt::Key_Underscore, vbKeyMinus},
    {Qt::Key_Period, vbKeyPeriod},
    {Qt::Key_Greater, vbKeyPeriod},
    {Qt::Key_Slash, vbKeySlash},
    {Qt::Key_Question, vbKeySlash},
    {Qt::Key_QuoteLeft, vbKeyBackquote},
    {Qt::Key_AsciiTilde, vbKeyBackquote},
    {Qt::Key_BracketLeft, vbKeyOpenBracket},
    {Qt::Key_BraceLeft, vbKeyOpenBracket},
    {Qt::Key_Backslash, vbKeyBackslash},
    {Qt::Key_Bar, vbKeyBackslash},
    {Qt::Key_BracketRight, vbKeyCloseBracket},
    {Qt::Key_BraceRight, vbKeyCloseBracket},
    {Qt::Key_Apostrophe, vbKeyQuote},
    {Qt::Key_QuoteDbl, vbKeyQuote},
    // Shifted digits keep their digit's code.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// The keypad's own keys.
std::optional<int> KeypadCode(int qtKey)
{
    // Keypad digits are offsets from vbKeyNumpad0: Key_7 with the keypad flag gives vbKeyNumpad0 +
    // 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return vbKeyNumpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk: return vbKeyMultiply;
    case Qt::Key_Plus: return vbKeyAdd;
    case Qt::Key_Minus: return vbKeySubtract;
    case Qt::Key_Period: return vbKeyDecimal;
    // The keypad's separator key gives the decimal code whether it types a period or a comma.
    case Qt::Key_Comma: return vbKeyDecimal;
    case Qt::Key_Slash: return vbKeyDivide;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<int> VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Checked first so a keypad digit or operator does not take the main keyboard's code; keypad
    // keys KeypadCode does not know fall through to the ordinary mapping.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (auto code = KeypadCode(qtKey))
            return code;
    }
    // Qt's codes for A–Z and 0–9 are their ASCII values, which are also the virtual-key codes, so
    // they pass through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Function keys are consecutive in both schemes: Key_F3 gives vbKeyF1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    // A linear scan of the table; a key not listed there has no code.
    for (const auto& [key, code] : KeyCodes) {
        if (key == qtKey)
            return code;
    }
    return std::nullopt;
}

KeyStrokes TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    KeyStrokes strokes{VirtualKeyCode(qtKey, modifiers), std::nullopt};
    // Return and Enter type 13 whatever text Qt attached to them.
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        strokes.keyPress = vbKeyReturn;
    } else if (!text.isEmpty()) {
        // Delete types no character, though X reports it as one.
        const char16_t character = text.front().unicode();
        if (character != 0x7F)
            strokes.keyPress = character;
    }
    return strokes;
}

}  // namespace tk::qt
