/*
 * Checks StrokeFor, which turns a pad button into the Qt key stroke it stands for. The stroke
 * depends on where the focus is and on whether it rests on a button. Up and down are arrows in a
 * menu but move the focus in the game and in dialogs. South is Enter in the game, in a text box
 * and in a menu, but Space on a button. In these rows Start gives back the start key passed in
 * when in the game off a button, and nothing on a panel button or in a dialog.
 */
#include "frontends/qt/face/PadKeyMap.h"

#include <gtest/gtest.h>

namespace {

using player::PadKey;
using tk::qt::PadPlace;
using tk::qt::PadStroke;
using tk::qt::StrokeFor;

TEST(PadKeyMapTest, EachPadKeyIsTheKeyItStandsForWhereTheFocusIs)
{
    // The start key is a parameter, so P is picked here; the game row expects that same stroke
    // back unchanged.
    const PadStroke startKey{Qt::Key_P, "p"};
    // An empty optional: the button sends no key at all.
    const std::optional<PadStroke> none;
    struct Case {
        const char* what;
        PadKey key;
        PadPlace place;
        bool onButton;
        std::optional<PadStroke> expected;
    };
    const Case cases[] = {
        {"game: left arrow", PadKey::Left, PadPlace::Game, false, PadStroke{Qt::Key_Left, ""}},
        {"game: right arrow", PadKey::Right, PadPlace::Game, false, PadStroke{Qt::Key_Right, ""}},
        {"game: up moves the focus back", PadKey::Up, PadPlace::Game, false, PadStroke{Qt::Key_Backtab, ""}},
        {"game: down moves the focus on", PadKey::Down, PadPlace::Game, false, PadStroke{Qt::Key_Tab, "\t"}},
        {"game: south is Enter", PadKey::South, PadPlace::Game, false, PadStroke{Qt::Key_Return, "\r"}},
        {"game: Start is the start key", PadKey::Start, PadPlace::Game, false, startKey},
        {"panel button: left moves the focus", PadKey::Left, PadPlace::Game, true, PadStroke{Qt::Key_Backtab, ""}},
        {"panel button: south presses it", PadKey::South, PadPlace::Game, true, PadStroke{Qt::Key_Space, " "}},
        {"panel button: Start is nothing", PadKey::Start, PadPlace::Game, true, none},
        {"dialog: right moves the focus on", PadKey::Right, PadPlace::Dialog, false, PadStroke{Qt::Key_Tab, "\t"}},
        {"dialog: up moves the focus back", PadKey::Up, PadPlace::Dialog, false, PadStroke{Qt::Key_Backtab, ""}},
        {"dialog on a button: south is Space", PadKey::South, PadPlace::Dialog, true, PadStroke{Qt::Key_Space, " "}},
        {"dialog in a text box: south is Enter", PadKey::South, PadPlace::Dialog, false,
         PadStroke{Qt::Key_Return, "\r"}},
        {"dialog: Start is nothing", PadKey::Start, PadPlace::Dialog, false, none},
        {"menu: up arrow", PadKey::Up, PadPlace::Menu, false, PadStroke{Qt::Key_Up, ""}},
        {"menu: down arrow", PadKey::Down, PadPlace::Menu, false, PadStroke{Qt::Key_Down, ""}},
        {"menu: left arrow", PadKey::Left, PadPlace::Menu, false, PadStroke{Qt::Key_Left, ""}},
        {"menu: south chooses", PadKey::South, PadPlace::Menu, false, PadStroke{Qt::Key_Return, "\r"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrokeFor(c.key, c.place, c.onButton, startKey), c.expected) << c.what;
}

}  // namespace
