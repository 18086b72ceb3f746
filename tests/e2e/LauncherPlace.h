#pragma once

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

#include "Patience.h"

namespace e2e {

// At load the launcher's left edge is 9510 / 2 - 405 / 2 twips, whatever
// size the window is given; each arrow steps it by half its width.
inline constexpr double LauncherStartLeft = 9510 / 2.0 - 405 / 2.0;
inline constexpr double LauncherStep = 405 / 2.0;

// The launcher's left edge as drawn, from whichever of its sides shows:
// near an edge of the window part of it is cut off. nullopt while it is not
// at rest.
std::optional<int> LauncherLeft(const QImage& client);

// Whether the launcher's left edge `seen` is `expected`, saying what was
// seen when it is not.
::testing::AssertionResult LauncherVerdict(std::optional<int> seen, int expected);

// Waits for the launcher's left edge to be `expected` in a game window of
// either desktop (anything with WaitFor); says what it saw.
template <class AnyGame>
::testing::AssertionResult LauncherAt(AnyGame& game, int expected, int timeoutMs = Patience)
{
    QImage client;
    std::optional<int> seen;
    game.WaitFor(
        [&](const QImage& image) {
            seen = LauncherLeft(image);
            return seen == expected;
        },
        client, timeoutMs);
    return LauncherVerdict(seen, expected);
}

}  // namespace e2e
