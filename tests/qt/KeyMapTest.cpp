/*
 * Checks TranslateKey row by row. Each row gives a Qt key, its modifiers and the text Qt sends
 * with it, and the codes the window's key-down and key-press handlers should get; either code may
 * be absent. The rows pin down that the keypad modifier changes the key-down code but not the
 * character, and that a shifted key keeps its unshifted key-down code.
 */
#include "frontends/qt/face/KeyMap.h"

#include <gtest/gtest.h>

namespace {

using tk::qt::KeyStrokes;
using tk::qt::TranslateKey;

// One row: what names it in failures, and expected holds the key-down and key-press codes.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    KeyStrokes expected;
};

TEST(KeyMapTest, KeysReachTheWindowWithTheClassicCodes)
{
    // An empty optional marks a stroke that gives no code of that kind, as an arrow gives no
    // key-press.
    const std::optional<int> none;
    const KeyCase cases[] = {
        {"left arrow", Qt::Key_Left, Qt::NoModifier, "", {37, none}},
        {"right arrow", Qt::Key_Right, Qt::NoModifier, "", {39, none}},
        {"up arrow", Qt::Key_Up, Qt::NoModifier, "", {38, none}},
        {"down arrow", Qt::Key_Down, Qt::NoModifier, "", {40, none}},
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", {13, 13}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {13, 13}},
        {"Enter without text", Qt::Key_Enter, Qt::KeypadModifier, "", {13, 13}},
        {"letter", Qt::Key_A, Qt::NoModifier, "a", {65, 97}},
        {"shifted letter", Qt::Key_Z, Qt::ShiftModifier, "Z", {90, 90}},
        {"digit", Qt::Key_5, Qt::NoModifier, "5", {53, 53}},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, "5", {101, 53}},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, "+", {107, 43}},
        {"F1", Qt::Key_F1, Qt::NoModifier, "", {112, none}},
        {"F12", Qt::Key_F12, Qt::NoModifier, "", {123, none}},
        {"Space", Qt::Key_Space, Qt::NoModifier, " ", {32, 32}},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", {27, 27}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", {8, 8}},
        {"Delete types nothing", Qt::Key_Delete, Qt::NoModifier, "\x7f", {46, none}},
        {"semicolon", Qt::Key_Semicolon, Qt::NoModifier, ";", {186, 59}},
        {"shifted semicolon keeps its key", Qt::Key_Colon, Qt::ShiftModifier, ":", {186, 58}},
        {"shifted digit keeps its key", Qt::Key_Exclam, Qt::ShiftModifier, "!", {49, 33}},
        {"character without a key code", Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"), {none, 233}},
        {"key without either", Qt::Key_LaunchMail, Qt::NoModifier, "", {none, none}},
    };
    // All rows run in one test, so each failure carries its row's what text.
    for (const KeyCase& c : cases) {
        const KeyStrokes got = TranslateKey(c.key, c.modifiers, c.text);
        EXPECT_EQ(got.keyDown, c.expected.keyDown) << c.what;
        EXPECT_EQ(got.keyPress, c.expected.keyPress) << c.what;
    }
}

}  // namespace
