#include <QElapsedTimer>
#include <QThread>
#include <cmath>

#include "Fixture.h"

namespace e2e {
namespace {

using namespace scene;

// The lowest line at which a shot is tested at the design size: 6180 - 1380
// = 4800 twips, 320 pixels. A target held there bobs between 318 and 320.
// (Its pictures are 33 rows high at most, as the spiky star's is clipped.)
constexpr int LowLine = 320;
constexpr int TargetHeight = 33;

Game::Options LowTargets(QStringList args = {})
{
    Game::Options options;
    options.program = KAVREL_E2E_LOW_TARGETS;
    options.args = std::move(args);
    return options;
}

// Everything drawn between the labels and the launcher at rest.
QRect Drawn(const QImage& client)
{
    return Bounds(client, QRect(0, TargetTopLimit, client.width(), client.height() - LauncherHeight - TargetTopLimit),
                  NotBlack);
}

// Whether everything drawn lies along the line: held there or bobbing 2
// pixels above it, each turn lifting a target's band by 30 twips, 2 pixels.
bool AlongTheLine(const QRect& drawn)
{
    return !drawn.isEmpty() && drawn.top() >= LowLine - 8 && drawn.bottom() <= LowLine + TargetHeight - 1;
}

class LowLineTest : public E2eTest {};

TEST_F(LowLineTest, TargetsBelowTheLowestShotLineAreHeldAtIt)
{
    Game game(LowTargets());
    // The targets' first moves lift them to the line. The window's first
    // pictures show it as laid out, before the targets are placed low, and
    // may show only some of them (one target at the left once, on a busy
    // machine): the wait is for the row along the line, and times out
    // into the checks below if the targets never get there.
    QImage client;
    game.WaitFor(
        [](const QImage& image) {
            const QRect drawn = Drawn(image);
            return AlongTheLine(drawn) && drawn.width() > 200;
        },
        client, Patience);
    SaveScreenshot(game.Outer(), "low-line.png");
    const QRect drawn = Drawn(client);
    ASSERT_FALSE(drawn.isEmpty()) << "no targets in sight";
    EXPECT_LE(drawn.bottom(), LowLine + TargetHeight - 1) << "a target below the line: " << drawn;
    // Held at the line or bobbing 2 pixels above it, and the pictures'
    // outermost rows may be transparent.
    EXPECT_GE(drawn.bottom(), LowLine + TargetHeight - 5) << "no target at the line: " << drawn;
    EXPECT_GE(drawn.top(), LowLine - 8) << "the targets were not lifted to the line: " << drawn;
    EXPECT_GT(drawn.width(), 200) << "the eleven targets spread along the line";
}

// Aimed from screenshots in real time: in the soak (scripts/soak), not in
// the test command.
class AimedLowLineTest : public E2eTest {};

// One target held at the line, shot at with the pointer: it is hit there.
TEST_F(AimedLowLineTest, ATargetHeldAtTheLineIsHitThere)
{
    Game game(LowTargets({"one"}));
    // The window is first shown as laid out, before the target is placed low.
    QImage placed;
    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return AlongTheLine(Drawn(image)); }, placed, Patience))
        << "the target never came to the line";
    game.ChooseFromMenu(30, 0);  // Control > Use Mouse
    QElapsedTimer clock;
    clock.start();
    int shots = 0;
    bool hit = false;
    while (!hit && clock.elapsed() < 30000) {
        const QRect first = Drawn(game.Client());
        const qint64 firstAt = clock.elapsed();
        QThread::msleep(100);
        const QRect second = Drawn(game.Client());
        const qint64 secondAt = clock.elapsed();
        ASSERT_FALSE(first.isEmpty() || second.isEmpty()) << "the target is gone before any shot";
        ASSERT_GE(second.top(), LowLine - 2) << "the target left the line: " << second;
        ASSERT_LE(second.bottom(), LowLine + TargetHeight - 1) << "the target left the line: " << second;
        const double speed = double(second.center().x() - first.center().x()) / double(secondAt - firstAt);
        // About 20 twips a frame step; a turning target is left alone.
        if (std::abs(speed) < 0.05)
            continue;
        const double ahead = second.center().x() + speed * double(clock.elapsed() - secondAt + 25);
        if (ahead < 60 || ahead > game.ClientRect().width() - 60)
            continue;
        // The shot's left edge stands 82.5 twips right of the pointer and
        // hits while it lies within the target's span.
        game.ClickAt(game.ToScreen(QPoint(static_cast<int>(std::lround(ahead - 8)), 200)));
        ++shots;
        QImage client;
        game.WaitFor(ShowsBusy, client, 1000);
        game.WaitFor(ShowsReady, client, 3000);
        hit = Drawn(client).isEmpty() || Drawn(game.Client()).isEmpty();
    }
    EXPECT_TRUE(hit) << "no hit on the target held at the line in " << shots << " aimed shots";
}

}  // namespace
}  // namespace e2e
