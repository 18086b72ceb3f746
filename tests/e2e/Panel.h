#pragma once

#include <cmath>
#include <string>

#include "Fixture.h"

namespace e2e {

// The resize handler centres the panel on the window's outer size, frame and
// menu bar included, so it sits a little below the middle of the client
// area: (Width / 2 - 4695 / 2, Height / 2 - 2775 / 2) twips.
inline QPoint CentredPanelPlace(Game& game)
{
    const QSize outer = game.OuterRect().size();
    return {static_cast<int>(std::lround(outer.width() / 2.0 - scene::PanelWidth / 2.0)),
            static_cast<int>(std::lround(outer.height() / 2.0 - scene::PanelHeight / 2.0))};
}

inline bool PanelCentred(Game& game, const QImage& client)
{
    const auto panel = scene::Panel(client);
    return panel && panel->topLeft() == CentredPanelPlace(game) &&
           panel->size() == QSize(scene::PanelWidth, scene::PanelHeight);
}

// The first picture of the panel may come before the manager has framed the
// window (or, at the end of a script, before the game is told the window's
// real size); that size then reaches the game as a resize and the panel is
// centred again. Waits for it there: the last look, centred or not.
inline QImage WaitForCentredPanel(Game& game)
{
    QImage client;
    game.WaitFor([&game](const QImage& image) { return PanelCentred(game, image); }, client, Patience);
    return client;
}

inline void ExpectPanelCentred(Game& game, const QImage& client, const std::string& what)
{
    const QSize outer = game.OuterRect().size();
    const QPoint expected = CentredPanelPlace(game);
    const auto panel = scene::Panel(client);
    ASSERT_TRUE(panel) << what << ": no panel in sight";
    EXPECT_EQ(panel->size(), QSize(scene::PanelWidth, scene::PanelHeight)) << what << ": the panel's size";
    EXPECT_EQ(panel->topLeft(), expected) << what << ": the panel's place for an outer size of " << outer << " (client "
                                          << client.size() << "), seen at " << *panel;
}

// Between stages no target shows above the panel; when the panel goes, five
// seconds later, the targets are back for the next stage.
inline void ExpectTargetsAwayThenBack(Game& game, QImage& client, const QRect& panel)
{
    const QRect targetsBand(0, scene::TargetTopLimit, client.width(), panel.top() - scene::TargetTopLimit);
    EXPECT_EQ(scene::Count(client, targetsBand, scene::NotBlack), 0) << "pixels of targets above the stage panel";
    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return !scene::Panel(image); }, client, Patience))
        << "the stage panel stays";
    EXPECT_GE(scene::Count(client, targetsBand, scene::NotBlack), 500) << "pixels of targets back for stage 2";
}

}  // namespace e2e
