/*
 * Tests KeyRepeat's timing. Pressed records a key and a time, Next gives when a repeat is next
 * due, and Take at a given time returns the key with how many repeats fell due since the last
 * Take. Only the most recently pressed direction that is still held repeats; fire and Start never
 * do.
 */
#include "player/KeyRepeat.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using player::KeyRepeat;
using player::PadKey;

// The X server's default pace: 660 ms, then every 40 ms.
constexpr player::RepeatPace Pace{660ms, 40ms};

// Returns 0 when nothing is due, so checks read as plain counts.
int TimesDue(KeyRepeat& repeat, KeyRepeat::Time now)
{
    const auto due = repeat.Take(now);
    return due ? due->times : 0;
}

TEST(KeyRepeatTest, AHeldDirectionRepeatsAfterTheDelayAtTheInterval)
{
    KeyRepeat repeat(Pace);
    repeat.Pressed(PadKey::Left, 1000ms);
    // Pressed at 1000 ms with a 660 ms delay, the first repeat is due at 1660 ms, and the later
    // ones every 40 ms after it.
    EXPECT_EQ(repeat.Next(), 1660ms);
    EXPECT_EQ(TimesDue(repeat, 1659ms), 0);
    const auto first = repeat.Take(1660ms);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, PadKey::Left);
    EXPECT_EQ(first->times, 1);
    EXPECT_EQ(TimesDue(repeat, 1699ms), 0);
    EXPECT_EQ(TimesDue(repeat, 1700ms), 1);
    // Late by three intervals: each repeat that fell due comes, once.
    EXPECT_EQ(TimesDue(repeat, 1825ms), 3);
    // A second Take at the same time finds nothing left, since those three were taken.
    EXPECT_EQ(TimesDue(repeat, 1825ms), 0);
    repeat.Released(PadKey::Left);
    EXPECT_EQ(TimesDue(repeat, 5000ms), 0);
    // After the release no repeat is pending, so Next is empty.
    EXPECT_FALSE(repeat.Next());
}

TEST(KeyRepeatTest, OnlyTheDirectionPressedLastRepeatsAndButtonsNeither)
{
    struct Case {
        const char* what;
        std::vector<PadKey> pressed;
        std::vector<PadKey> released;
        std::optional<PadKey> repeats;
    };
    const Case cases[] = {
        {"a second direction takes over", {PadKey::Left, PadKey::Right}, {}, PadKey::Right},
        {"the first let go, the last goes on", {PadKey::Left, PadKey::Right}, {PadKey::Left}, PadKey::Right},
        {"the last let go, none", {PadKey::Left, PadKey::Right}, {PadKey::Right}, std::nullopt},
        {"fire never repeats", {PadKey::South}, {}, std::nullopt},
        {"Start never repeats", {PadKey::Start}, {}, std::nullopt},
        {"firing keeps the walk going", {PadKey::Left, PadKey::South}, {PadKey::South}, PadKey::Left},
        {"up and down repeat", {PadKey::Down}, {}, PadKey::Down},
    };
    for (const Case& c : cases) {
        KeyRepeat repeat(Pace);
        for (PadKey key : c.pressed)
            repeat.Pressed(key, 0ms);
        for (PadKey key : c.released)
            repeat.Released(key);
        // 700 ms is past the 660 ms delay from presses made at 0, so any key that repeats is due
        // by then.
        const auto due = repeat.Take(700ms);
        EXPECT_EQ(due ? std::optional<PadKey>(due->key) : std::nullopt, c.repeats) << c.what;
    }
}

}  // namespace
