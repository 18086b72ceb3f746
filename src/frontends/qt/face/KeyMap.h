#pragma once

#include <QString>
#include <Qt>
#include <optional>

namespace tk::qt {

// The key code a window's KeyDown handler gets for a Qt key: the classic
// desktop's virtual-key codes (A–Z 65–90, 0–9 48–57, arrows 37–40, F1–F12
// 112–123, the keypad's digits 96–105). None for keys without one.
std::optional<int> VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// What one key press delivers to a window: a KeyDown with the key's code,
// then a KeyPress with the character it types, each only when there is one.
// Return and the keypad's Enter both give 13 and 13.
struct KeyStrokes {
    std::optional<int> keyDown;
    std::optional<int> keyPress;
    bool operator==(const KeyStrokes&) const = default;
};

KeyStrokes TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace tk::qt
