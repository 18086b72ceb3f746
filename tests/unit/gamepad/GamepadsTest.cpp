/*
 * Tests the gamepad reader against a virtual pad made through SDL. Each change to the pad is
 * followed by one Poll, and the events that Poll returns are compared with the keys the change
 * should press or release. SetUp plugs the pad in and polls once so the reader has opened it
 * before a test runs. The cases cover which buttons map to keys, the stick's press and release
 * thresholds, a key held by both the D-pad and the stick, and unplugging and plugging back in.
 */
#include "frontends/qt/gamepad/Gamepads.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "VirtualPad.h"

namespace {

using player::PadEvent;
using player::PadKey;
using tk::gamepad::Gamepads;
using Events = std::vector<PadEvent>;

// What the reader makes of one change on the pad; SDL takes it in at the
// next poll.
std::vector<PadEvent> After(Gamepads& pads, const std::function<void()>& change)
{
    change();
    return pads.Poll();
}

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pads = std::make_unique<Gamepads>();
        pad.emplace();
        ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
        pads->Poll();
        // The reader is made before the pad is plugged in, so this first Poll is what picks the
        // pad up.
        ASSERT_EQ(pads->Connected(), 1) << "the pad plugged in is opened";
    }

    std::unique_ptr<Gamepads> pads;
    std::optional<VirtualPad> pad;
};

TEST_F(GamepadsTest, ButtonsAndTheDPadAreTheKeysTheyStandFor)
{
    struct Case {
        SDL_GameControllerButton button;
        std::optional<PadKey> key;
    };
    // B, Y and the left shoulder must give no event on either press or release.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadKey::Left},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadKey::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadKey::Up},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadKey::Down},
        {SDL_CONTROLLER_BUTTON_A, PadKey::South},          {SDL_CONTROLLER_BUTTON_START, PadKey::Start},
        {SDL_CONTROLLER_BUTTON_B, std::nullopt},           {SDL_CONTROLLER_BUTTON_Y, std::nullopt},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, std::nullopt}};
    for (const Case& c : cases) {
        const auto down = After(*pads, [&] { pad->Button(c.button, true); });
        const auto up = After(*pads, [&] { pad->Button(c.button, false); });
        if (c.key) {
            EXPECT_EQ(down, Events({{*c.key, true}})) << "button " << c.button;
            EXPECT_EQ(up, Events({{*c.key, false}})) << "button " << c.button;
        } else {
            EXPECT_TRUE(down.empty() && up.empty()) << "button " << c.button << " stands for no key";
        }
    }
}

TEST_F(GamepadsTest, TheStickIsPushedBeyondHalfAndLetGoBelowAQuarter)
{
    struct Step {
        SDL_GameControllerAxis axis;
        int value;
        std::vector<PadEvent> expected;
    };
    // -20000 is past half the axis range and presses, -12000 keeps whatever state there is, and
    // -4000 is under a quarter and releases. Between a quarter and a half the stick therefore
    // keeps its last state. A swing from full right to full left releases Right before pressing
    // Left, and the right stick gives nothing.
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -12000, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, {{PadKey::Left, true}}},
        {SDL_CONTROLLER_AXIS_LEFTX, -12000, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -4000, {{PadKey::Left, false}}},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, {{PadKey::Right, true}}},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, {{PadKey::Right, false}, {PadKey::Left, true}}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {{PadKey::Left, false}}},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {{PadKey::Down, true}}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0, {{PadKey::Down, false}}},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, {{PadKey::Up, true}}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0, {{PadKey::Up, false}}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
    };
    int index = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(After(*pads, [&] { pad->Axis(step.axis, step.value); }), step.expected) << "step " << index;
        ++index;
    }
}

TEST_F(GamepadsTest, TheDPadAndTheStickHoldOneKeyTogether)
{
    // Left stays pressed while either the D-pad or the stick holds it: the second source adds no
    // event, and only letting go of the last one releases it.
    EXPECT_EQ(After(*pads, [&] { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }),
              Events({{PadKey::Left, true}}));
    EXPECT_TRUE(After(*pads, [&] { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768); }).empty());
    EXPECT_TRUE(After(*pads, [&] { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); }).empty())
        << "the stick still holds it";
    EXPECT_EQ(After(*pads, [&] { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }), Events({{PadKey::Left, false}}));
}

TEST_F(GamepadsTest, APadPulledOutLetsGoOfWhatItHeldAndOneLaterPluggedInIsRead)
{
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    pads->Poll();
    pad.reset();
    std::vector<PadEvent> released = pads->Poll();
    // The two releases from one unplug come in no set order, so they are sorted by key before
    // comparing.
    std::sort(released.begin(), released.end(), [](const PadEvent& a, const PadEvent& b) { return a.key < b.key; });
    EXPECT_EQ(released, (Events({{PadKey::Right, false}, {PadKey::South, false}})));
    EXPECT_EQ(pads->Connected(), 0);

    // A new virtual pad needs one Poll to be opened before its buttons give events.
    pad.emplace();
    pads->Poll();
    EXPECT_EQ(pads->Connected(), 1);
    EXPECT_EQ(After(*pads, [&] { pad->Button(SDL_CONTROLLER_BUTTON_START, true); }), Events({{PadKey::Start, true}}));
}

}  // namespace
