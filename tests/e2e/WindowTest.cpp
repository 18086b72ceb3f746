/*
 * X11 end-to-end checks of the game window: Help > About opens a message box owned by the game and
 * closed by Enter, the close box ends the program with status zero, and a scale factor of two
 * doubles the window while leaving the launcher's art crisp. Each test starts its own game through
 * the fixture's Game, which gives access to the X server, the client area and the program's exit.
 */
#include <QDir>

#include "Fixture.h"

namespace e2e {
namespace {

using namespace scene;

class WindowTest : public E2eTest {};

TEST_F(WindowTest, HelpAboutShowsAMessageBoxOverTheGameUntilOkIsPressed)
{
    Game game;
    // "Help" is the menu bar's second title; About is its second item.
    game.ChooseFromMenu(80, 1);
    const auto box = game.WaitForOtherWindow();
    ASSERT_TRUE(box) << "no message box after Help > About";
    XServer& x = game.X();
    EXPECT_EQ(x.Title(*box), "Kavrel") << "the About box's title";
    EXPECT_EQ(x.TransientFor(*box), game.Window()) << "the About box stands over the game window";
    const QRect boxRect = x.Geometry(*box);
    // The window manager places the box, so only its centre falling inside the game's outer
    // rectangle is required, not an exact position.
    EXPECT_TRUE(game.OuterRect().contains(boxRect.center()))
        << "the About box at " << boxRect << " is centred over the game at " << game.OuterRect();
    const QImage shown = x.Grab(boxRect);
    EXPECT_GT(Count(shown, shown.rect(), [](QRgb c) { return R(c) < 80 && G(c) < 80 && B(c) < 80; }), 100)
        << "the About box shows no text";

    game.Key("Return");
    EXPECT_TRUE(game.WaitUntilNoOtherWindow()) << "the About box still shows after Enter";

    // The game goes on: its targets move.
    const QRect targets(0, TargetTopLimit, game.ClientRect().width(), 120);
    const QImage before = game.Client().copy(targets);
    QImage after;
    EXPECT_TRUE(game.WaitFor([&](const QImage& image) { return image.copy(targets) != before; }, after, Patience))
        << "the targets stand still after the About box";
}

TEST_F(WindowTest, TheCloseBoxEndsTheProgramWithStatusZero)
{
    Game game;
    game.ClickCloseBox();
    const auto status = game.WaitForExit(Patience);
    ASSERT_TRUE(status) << "the game still runs " << Patience / 1000 << " s after a click on its close box";
    EXPECT_EQ(*status, 0) << "the game's exit status; it wrote: " << game.ErrorOutput();
}

// Twice the scale: the same client area in logical pixels, every picture
// pixel a 2 x 2 block of its own colour (no smoothing).
TEST_F(WindowTest, AtScaleFactorTwoTheWindowIsTwiceTheDesignSizeAndItsArtStaysCrisp)
{
    Game::Options options;
    options.env.insert("QT_SCALE_FACTOR", "2");
    Game game(options);
    const QRect window = game.WindowRect();
    // Twice a design size of 634 by 412 logical pixels: 2 × 634 = 1268 wide and 2 × 412 = 824 tall
    // below the menu bar.
    EXPECT_EQ(window.width(), 1268) << "the window's width in device pixels";
    EXPECT_EQ(window.height() - game.MenuBarHeight(), 824)
        << "the client height below a menu bar of " << game.MenuBarHeight() << " device pixels";

    const QImage client = game.Client();
    const QImage launcher(QDir(ResourcesDir()).filePath("launcher_101.bmp"));
    ASSERT_FALSE(launcher.isNull());
    // At load the launcher's left edge is 4552.5 twips: logical pixel 304.
    const QPoint seat(2 * 304, client.height() - 2 * launcher.height());
    int differing = 0;
    for (int y = 0; y < 2 * launcher.height(); ++y) {
        for (int x = 0; x < 2 * launcher.width(); ++x) {
            const QPoint at = seat + QPoint(x, y);
            // A device pixel outside the client area counts as differing. The alpha byte is masked
            // off on both sides, and x / 2, y / 2 maps each device pixel to its source pixel, so
            // device (5, 3) is compared with launcher pixel (2, 1).
            differing += !client.rect().contains(at) ||
                         (client.pixel(at) & 0xFFFFFFu) != (launcher.pixel(x / 2, y / 2) & 0xFFFFFFu);
        }
    }
    EXPECT_EQ(differing, 0) << "device pixels of the launcher at " << seat
                            << " that differ from launcher_101.bmp doubled; the launcher seen at "
                            << Launcher(client).value_or(QRect());
}

}  // namespace
}  // namespace e2e
