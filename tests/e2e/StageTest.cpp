// A stage cleared in the real window by a script: the first stage of the
// whole-game scenario, played as fast as the window paints it.

#include <QTemporaryDir>

#include "Fixture.h"
#include "Scripted.h"

namespace e2e {
namespace {

using namespace scene;

class StageTest : public E2eTest {};

// Eleven hits bring the stage panel with no target left above it;
// five seconds later, the game now the player's, the targets are back for
// stage 2.
TEST_F(StageTest, ElevenHitsBringTheStagePanelAndFiveSecondsLaterTheNextStage)
{
    QTemporaryDir scratch;
    const QString script = scratch.filePath("stage1.txt");
    const QString recording = scratch.filePath("recording.txt");
    WriteFile(script, WholeGameUpTo("dump"));
    Game::Options options;
    options.args = {"--play", script, "--speed", "max", "--record", recording};
    Game game(options);

    ASSERT_TRUE(WaitForRecorded(recording, "#=", 1)) << "the script did not reach its end";
    EXPECT_EQ(CountCommand(ReadFile(recording), "click"), 11) << "the script's shots, as the game took them";
    QImage client;
    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return Panel(image).has_value(); }, client, Patience))
        << "no stage panel after eleven hits";
    SaveScreenshot(game.Outer(), "stage-panel.png");
    const auto panel = Panel(client);
    EXPECT_EQ(panel->size(), QSize(PanelWidth, PanelHeight)) << "the stage panel's size";
    const QRect targetsBand(0, TargetTopLimit, client.width(), panel->top() - TargetTopLimit);
    EXPECT_EQ(Count(client, targetsBand, NotBlack), 0) << "pixels of targets above the stage panel";

    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return !Panel(image); }, client, Patience))
        << "the stage panel stays";
    EXPECT_GE(Count(client, targetsBand, NotBlack), 500) << "pixels of targets back for stage 2";
}

}  // namespace
}  // namespace e2e
