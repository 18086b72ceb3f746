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

}  // namespace e2e
