#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "Fixture.h"
#include "LauncherPlace.h"
#include "Scripted.h"

namespace e2e {
namespace {

using namespace scene;

class PlayTest : public E2eTest {
protected:
    // "Control" is the menu bar's first title.
    static void ChooseFromControlMenu(Game& game, int row) { game.ChooseFromMenu(30, row); }

    // The pointer at client x, well below the targets.
    static void PointAt(Game& game, int x) { game.MoveTo(game.ToScreen(QPoint(x, 300))); }
};

TEST_F(PlayTest, ArrowsStepTheLauncherByHalfItsWidthUntilPastEitherMargin)
{
    Game game;
    game.Activate();
    ASSERT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft))) << "at the start";
    for (int k = 1; k <= 3; ++k) {
        game.Key("Right");
        EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft + k * LauncherStep))) << "after " << k << " steps right";
    }
    game.Key("Left");
    EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft + 2 * LauncherStep))) << "after a step back left";

    // The game takes the X server's events in order: the step after the
    // pointer's move lands where the steps alone lead.
    PointAt(game, 100);
    game.Key("Right");
    EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft + 3 * LauncherStep)))
        << "the pointer does not move it in keyboard mode";

    // The limit is tested before each step, against the outer width, so the
    // last step carries it past the right margin: 23 steps from the start.
    game.Key(QString("Right ").repeated(30).trimmed());
    EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft + 23 * LauncherStep))) << "held right";
    game.Key(QString("Left ").repeated(50).trimmed());
    EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft - 23 * LauncherStep))) << "held left, past the left edge";
}

TEST_F(PlayTest, TheControlMenuSwitchesToTheMouseAndBackWithTheMouse)
{
    Game game;
    ChooseFromControlMenu(game, 0);
    // The launcher's centre follows the pointer, unclamped.
    for (int x : {100, 500, 5, 630}) {
        PointAt(game, x);
        EXPECT_TRUE(LauncherAt(game, Pixels(x * 15.0 - 202.5))) << "in mouse mode, the pointer at client x = " << x;
    }
    ChooseFromControlMenu(game, 1);
    PointAt(game, 300);
    game.Key("Left");
    EXPECT_TRUE(LauncherAt(game, Pixels(630 * 15.0 - 202.5 - LauncherStep)))
        << "back in keyboard mode the pointer leaves it and the arrows step it again";
}

TEST_F(PlayTest, TheControlMenuSwitchesToTheMouseAndBackWithItsAccessKeys)
{
    Game game;
    game.Activate();
    game.Key("alt+c m");
    for (int x : {200, 420}) {
        PointAt(game, x);
        EXPECT_TRUE(LauncherAt(game, Pixels(x * 15.0 - 202.5))) << "after Alt+C M, the pointer at client x = " << x;
    }
    game.Key("alt+c b");
    PointAt(game, 100);
    game.Key("Right");
    EXPECT_TRUE(LauncherAt(game, Pixels(420 * 15.0 - 202.5 + LauncherStep)))
        << "after Alt+C B the pointer leaves it and the arrows step it again";
}

// The shot leaves from the middle of the launcher's firing picture, which
// is 570 twips wide: the picture changes before the shot is placed.
int ShotColumn(double launcherLeft)
{
    return Pixels(launcherLeft + 570 / 2.0);
}

// Watches one shot from its launch to its end: "Busy" in red, the
// launcher showing its firing picture, then "Ready" in yellow again and the
// launcher at rest. With `column`, the shot is also followed as it climbs
// 10 pixels a frame step from there: only a game slowed by a script keeps
// each step in sight long enough for that on a busy machine.
void WatchShot(Game& game, const std::function<void()>& fire, std::optional<int> column = std::nullopt)
{
    fire();
    QImage client;
    ASSERT_TRUE(game.WaitFor(ShowsBusy, client, Patience))
        << "\"Busy\" in red after firing; the label shows " << Count(client, ReadyLabel, Red) << " red and "
        << Count(client, ReadyLabel, Yellow) << " yellow pixels";
    const auto firing = Launcher(client);
    ASSERT_TRUE(firing);
    EXPECT_GT(firing->height(), LauncherHeight) << "the launcher's firing picture is taller than at rest: " << *firing;

    if (column) {
        // The shot starts 375 twips above the top of the launcher's firing
        // picture, 57 pixels tall on the bottom edge: at 4950 twips.
        constexpr int Start = (6180 - 57 * 15 - 375) / 15;
        static const QRect drawn = [] {
            const Sprite shot = LoadSprite(QDir(ResourcesDir()).filePath("shot.gif"),
                                           QDir(ResourcesDir()).filePath("shot_mask.bmp"));
            QRect shown;
            for (int y = 0; y < shot.mask.height(); ++y) {
                for (int x = 0; x < shot.mask.width(); ++x) {
                    if (shot.Shows(x, y) && NotBlack(shot.picture.pixel(x, y)))
                        shown |= QRect(x, y, 1, 1);
                }
            }
            return shown;
        }();
        std::vector<int> tops;
        while (ShowsBusy(client)) {
            if (auto shot = Shot(client, *column); shot && shot->top() > TargetsBottom) {
                if (shot->left() != *column + drawn.left() || shot->width() != drawn.width()) {
                    ADD_FAILURE() << "the shot drawn at " << *shot << ", expected from x = " << *column + drawn.left()
                                  << ", " << drawn.width() << " pixels wide";
                    break;
                }
                const int top = shot->top() - drawn.top();
                if (tops.empty() || top != tops.back())
                    tops.push_back(top);
            }
            client = game.Client();
        }
        std::string heights;
        bool climbing = true;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            heights += ' ';
            heights += std::to_string(tops[i]);
            climbing = climbing && (Start - tops[i]) % 10 == 0 && (i == 0 || tops[i] < tops[i - 1]);
        }
        EXPECT_GE(tops.size(), 3u) << "the shot seen below the targets at fewer than three heights:" << heights;
        EXPECT_TRUE(climbing) << "the shot's top, seen at" << heights << ", climbs in 10-pixel steps from " << Start;
    }
    ASSERT_TRUE(game.WaitFor(ShowsReady, client, Patience))
        << "\"Ready\" in yellow once the shot has ended; the label shows " << Count(client, ReadyLabel, Red)
        << " red and " << Count(client, ReadyLabel, Yellow) << " yellow pixels";
    const int pureYellow = Count(client, ReadyLabel, [](QRgb c) { return (c & 0xFFFFFFu) == 0xFFFF00u; });
    EXPECT_GE(pureYellow, 20) << "after a shot \"Ready\" is pure yellow";
    const auto rest = Launcher(client);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->height(), LauncherHeight) << "the launcher back at rest: " << *rest;
}

TEST_F(PlayTest, AClickFiresOneShotThatEnds)
{
    Game game;
    ChooseFromControlMenu(game, 0);
    PointAt(game, 200);
    ASSERT_TRUE(LauncherAt(game, Pixels(200 * 15.0 - 202.5)));
    const QImage before = game.Client();
    WatchShot(game, [&] { game.ClickAt(game.ToScreen(QPoint(200, 300))); });
    // Unless it hit something, the miss cost 5 points: the score changed.
    const QImage after = game.Client();
    EXPECT_NE(before.copy(ScoreLabel), after.copy(ScoreLabel)) << "the score label after the shot";
}

// Enter pressed by a script played at a tenth of real speed: each frame
// step shows for 100 ms. The game under a script sees the frame the script
// gives it, so the launcher stands where kavrel-replay has it.
TEST_F(PlayTest, AShotClimbsTenPixelsAFrameStepFromTheLauncher)
{
    QTemporaryDir scratch;
    const QByteArray untilShot = "advance 200\n";
    const Replayed before = Replay(untilShot + "dump\n", scratch.path());
    ASSERT_EQ(before.dumps.size(), 1) << before.errors.toStdString();
    const double launcherLeft =
        QJsonDocument::fromJson(before.dumps.first().toUtf8()).object()["launcher"].toObject()["left"].toDouble();
    const QString script = scratch.filePath("shot.txt");
    WriteFile(script, untilShot + "keydown 13\nkeypress 13\nadvance 1000\n");
    Game::Options options;
    options.args = {"--play", script, "--speed", "0.1"};
    Game game(options);
    const auto byScript = [] {};
    WatchShot(game, byScript, ShotColumn(launcherLeft));
}

// Two presses of Enter a moment apart: the second comes while the first
// shot climbs and fires nothing. The game's own snapshot, which its
// recording takes when it is closed, holds the score of one shot.
TEST_F(PlayTest, EnterFiresAndASecondEnterWaitsForTheShotToEnd)
{
    QTemporaryDir scratch;
    const QString recording = scratch.filePath("recording.txt");
    Game::Options options;
    options.args = {"--record", recording};
    Game game(options);
    game.Activate();
    WatchShot(game, [&] { game.Key("Return Return"); });
    ASSERT_TRUE(WaitForRecorded(recording, "keypress 13", 2)) << "the game did not take both presses";
    game.ClickCloseBox();
    ASSERT_EQ(game.WaitForExit(Patience), 0) << game.ErrorOutput().toStdString();
    const QStringList snapshots = RecordedSnapshots(ReadFile(recording));
    ASSERT_EQ(snapshots.size(), 1);
    const QJsonObject state = QJsonDocument::fromJson(snapshots.first().toUtf8()).object().value("state").toObject();
    EXPECT_FALSE(state.value("ShotFlying").toBool()) << "a second shot in the air";
    // A miss costs 5 points, a hit in stage 1 earns 10: one shot either way.
    const int score = state.value("Score").toInt();
    EXPECT_TRUE(score == -5 || score == 10) << "the score after two presses: " << score;
}

}  // namespace
}  // namespace e2e
