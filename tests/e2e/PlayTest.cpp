#include <QDir>
#include <QElapsedTimer>
#include <cmath>

#include "Fixture.h"
#include "LauncherPlace.h"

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

// Watches one shot from its launch to its end: "Busy" in red while it
// climbs 10 pixels a frame step from `column`, the launcher showing its
// firing picture, then "Ready" in yellow again.
void WatchShot(Game& game, int column, const std::function<void()>& fire, std::function<void()> whileFlying = nullptr)
{
    fire();
    QImage client;
    ASSERT_TRUE(game.WaitFor(ShowsBusy, client, Patience))
        << "\"Busy\" in red after firing; the label shows " << Count(client, ReadyLabel, Red) << " red and "
        << Count(client, ReadyLabel, Yellow) << " yellow pixels";
    const auto firing = Launcher(client);
    ASSERT_TRUE(firing);
    EXPECT_GT(firing->height(), LauncherHeight) << "the launcher's firing picture is taller than at rest: " << *firing;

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
    QElapsedTimer clock;
    clock.start();
    while (ShowsBusy(client) && clock.elapsed() < Patience) {
        if (auto shot = Shot(client, column); shot && shot->top() > TargetsBottom) {
            if (shot->left() != column + drawn.left() || shot->width() != drawn.width()) {
                ADD_FAILURE() << "the shot drawn at " << *shot << ", expected from x = " << column + drawn.left()
                              << ", " << drawn.width() << " pixels wide";
                break;
            }
            const int top = shot->top() - drawn.top();
            if (tops.empty() || top != tops.back())
                tops.push_back(top);
        }
        if (whileFlying && tops.size() == 3) {
            whileFlying();
            whileFlying = nullptr;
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
    ASSERT_TRUE(game.WaitFor(ShowsReady, client, Patience))
        << "\"Ready\" in yellow once the shot has ended; the label shows " << Count(client, ReadyLabel, Red)
        << " red and " << Count(client, ReadyLabel, Yellow) << " yellow pixels";
    const int pureYellow = Count(client, ReadyLabel, [](QRgb c) { return (c & 0xFFFFFFu) == 0xFFFF00u; });
    EXPECT_GE(pureYellow, 20) << "after a shot \"Ready\" is pure yellow";
    const auto rest = Launcher(client);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->height(), LauncherHeight) << "the launcher back at rest: " << *rest;
}

TEST_F(PlayTest, AClickFiresOneShotThatClimbsAndEnds)
{
    Game game;
    ChooseFromControlMenu(game, 0);
    PointAt(game, 200);
    ASSERT_TRUE(LauncherAt(game, Pixels(200 * 15.0 - 202.5)));
    const QImage before = game.Client();
    WatchShot(game, ShotColumn(200 * 15.0 - 202.5), [&] { game.ClickAt(game.ToScreen(QPoint(200, 300))); });
    // Unless it hit something, the miss cost 5 points: the score changed.
    const QImage after = game.Client();
    EXPECT_NE(before.copy(ScoreLabel), after.copy(ScoreLabel)) << "the score label after the shot";
}

TEST_F(PlayTest, EnterFiresAndASecondEnterWaitsForTheShotToEnd)
{
    Game game;
    game.Activate();
    const int column = ShotColumn(LauncherStartLeft);
    int busyAfterSecond = -1;
    WatchShot(
        game, column, [&] { game.Key("Return"); },
        [&] {
            game.Key("Return");
            busyAfterSecond = ShowsBusy(game.Client()) ? 1 : 0;
        });
    EXPECT_EQ(busyAfterSecond, 1) << "the shot still in flight after the second Enter";
}

}  // namespace
}  // namespace e2e
