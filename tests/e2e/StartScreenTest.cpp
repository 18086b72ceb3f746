/*
 * Checks the game's first screen and window against what the same game code computes headless.
 * TargetCourse drives kavrel-replay with a dump/advance script and turns its JSON dump events into
 * target corners, one list per 10 ms frame step. The drawing test picks the step whose corners
 * best fit the window's pixels and marks in a one-bit mask every pixel that may be lit: the
 * targets, the explosion, the label boxes and the launcher. It then requires everything else to be
 * black. Other tests check what the window manager sees (title, client size, frame, icon) and
 * where the pointer is hidden.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <cmath>

#include "Fixture.h"

namespace e2e {
namespace {

using namespace scene;

// By the test's own messages, 9510 by 6180 twips; 9510 / 634 is 15 twips to a pixel.
constexpr int ClientWidth = 634;
constexpr int ClientHeight = 412;

// Where the game code puts the eleven targets frame by frame from the start,
// as the headless driver of the same code reports it: one list of top-left
// corners (client pixels) per 10 ms frame step. The driver's frame is wider
// than openbox's, which matters only once a target reaches the right edge,
// some 400 frames in.
std::vector<std::vector<QPoint>> TargetCourse(int frames)
{
    // The leading dump gives the state before any step, so n frames yield n + 1 lists. That is why
    // 400 steps must give 401.
    QString script = "dump\n";
    for (int i = 0; i < frames; ++i)
        script += "advance 10\ndump\n";
    QProcess replay;
    replay.start(ReplayProgram(), {"--app-dir", ResourcesDir()});
    replay.write(script.toUtf8());
    // kavrel-replay reads its script from standard input and ends only once that input is closed.
    replay.closeWriteChannel();
    if (!replay.waitForFinished(Patience) || replay.exitCode() != 0)
        throw std::runtime_error("kavrel-replay failed: " + replay.readAllStandardError().toStdString());
    std::vector<std::vector<QPoint>> course;
    // Each line of output is one JSON event. A line that is not a dump, or not JSON at all (an
    // empty object), is skipped.
    for (const QByteArray& line : replay.readAllStandardOutput().split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event.value("event").toString() != "dump")
            continue;
        std::vector<QPoint> corners;
        for (const QJsonValue target : event.value("targets").toArray()) {
            const QJsonObject t = target.toObject();
            // The driver reports positions in design units (twips), which Pixels turns into client
            // pixels.
            corners.emplace_back(Pixels(t.value("left").toDouble()), Pixels(t.value("top").toDouble()));
        }
        course.push_back(corners);
    }
    return course;
}

// Targets 0 to 2 are green rings, 3 and 10 blue rings, 4 to 9 spiky stars.
const Sprite& TargetSprite(int index)
{
    // Loaded once and kept for the whole test process, since Coverage is called for every target
    // at each of the 401 steps.
    static const Sprite green = LoadSprite(QDir(ResourcesDir()).filePath("green_ring.gif"),
                                           QDir(ResourcesDir()).filePath("ring_mask.bmp"));
    static const Sprite blue = LoadSprite(QDir(ResourcesDir()).filePath("blue_ring.gif"),
                                          QDir(ResourcesDir()).filePath("ring_mask.bmp"));
    static const Sprite star = LoadSprite(QDir(ResourcesDir()).filePath("spiky_star.gif"),
                                          QDir(ResourcesDir()).filePath("spiky_star_mask.bmp"));
    if (index <= 2)
        return green;
    if (index == 3 || index == 10)
        return blue;
    // Every index above 10 is drawn as a star too.
    return star;
}

// The share of a sprite's shown pixels that are drawn at `corner`.
double Coverage(const QImage& client, const Sprite& sprite, QPoint corner)
{
    // Shown counts the mask's pixels the sprite shows. Drawn counts those that land inside the
    // client and are not black, so a sprite partly past the edge scores below 1. A mask that shows
    // nothing scores 0.
    int shown = 0, drawn = 0;
    for (int y = 0; y < sprite.mask.height(); ++y) {
        for (int x = 0; x < sprite.mask.width(); ++x) {
            if (!sprite.Shows(x, y))
                continue;
            ++shown;
            const QPoint p = corner + QPoint(x, y);
            drawn += client.rect().contains(p) && NotBlack(client.pixel(p)) ? 1 : 0;
        }
    }
    return shown ? static_cast<double>(drawn) / shown : 0.0;
}

class StartScreenTest : public E2eTest {};

TEST_F(StartScreenTest, TheWindowManagerSeesATitledFramedWindowWithItsIconAtTheDesignClientSize)
{
    Game game;
    XServer& x = game.X();
    EXPECT_EQ(x.Title(game.Window()), "Kavrel") << "the window's title";

    const QRect window = game.WindowRect();
    // The window rectangle includes the menu bar, so its height is taken off before comparing.
    EXPECT_EQ(window.width(), ClientWidth) << "client width, expected 634 pixels (9510 twips)";
    EXPECT_EQ(window.height() - game.MenuBarHeight(), ClientHeight)
        << "client height below a menu bar of " << game.MenuBarHeight() << " pixels, expected 412 (6180 twips)";
    EXPECT_GE(game.MenuBarHeight(), 15) << "the menu bar's height";
    EXPECT_LE(game.MenuBarHeight(), 40) << "the menu bar's height";

    const QMargins frame = game.FrameExtents();
    // openbox's title bar makes the top extent larger than the bottom one.
    EXPECT_GT(frame.top(), frame.bottom())
        << "openbox's title bar above the window; extents left " << frame.left() << " top " << frame.top() << " right "
        << frame.right() << " bottom " << frame.bottom();
    EXPECT_NE(game.OuterRect().size(), QSize(ClientWidth, ClientHeight)) << "the outer size includes the frame";

    // _NET_WM_ICON: width, height, then the pixels of each size offered.
    const std::vector<unsigned long> icon = x.IconData(game.Window());
    ASSERT_GE(icon.size(), 2u) << "the window offers no icon";
    const QImage expected = QImage(QDir(ResourcesDir()).filePath("kavrel.ico")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull()) << "cannot read resources/kavrel.ico";
    bool found = false;
    // Walks the property entry by entry until an entry of the .ico's size is found. With a 16x16
    // entry first, the next entry starts at 2 + 256 = 258.
    for (std::size_t at = 0; at + 2 <= icon.size() && !found;) {
        const auto w = static_cast<int>(icon[at]), h = static_cast<int>(icon[at + 1]);
        // The size check keeps a truncated last entry from being read past the property's end.
        if (w == expected.width() && h == expected.height() &&
            at + 2 + static_cast<std::size_t>(w * h) <= icon.size()) {
            int differing = 0;
            for (int i = 0; i < w * h; ++i) {
                const QRgb want = expected.pixel(i % w, i / w);
                const auto have = static_cast<QRgb>(icon[at + 2 + static_cast<std::size_t>(i)]);
                // Where kavrel.ico is fully transparent, only the alpha must match; the colour
                // there is free.
                if (qAlpha(want) != qAlpha(have) || (qAlpha(want) != 0 && (want & 0xFFFFFFu) != (have & 0xFFFFFFu)))
                    ++differing;
            }
            EXPECT_EQ(differing, 0) << "pixels of the 32x32 window icon that differ from kavrel.ico";
            found = true;
        }
        at += 2 + static_cast<std::size_t>(w * h);
    }
    EXPECT_TRUE(found) << "no " << expected.size() << " picture among the window's icons";
}

TEST_F(StartScreenTest, EverythingIsDrawnWhereTheGameCodePutsItOnBlack)
{
    const auto course = TargetCourse(400);
    ASSERT_EQ(course.size(), 401u);
    Game game;
    const QImage client = game.Client();
    ASSERT_EQ(client.size(), QSize(ClientWidth, ClientHeight));
    SaveScreenshot(game.Outer(), "start-screen.png");

    // The frame step on show: the one that fits every target best.
    std::size_t step = 0;
    double best = -1;
    // Strictly greater keeps the earliest step among equal fits. The screenshot may be taken any
    // time in the first 400 steps, about four seconds.
    for (std::size_t k = 0; k < course.size(); ++k) {
        double sum = 0;
        for (int i = 0; i < 11; ++i)
            sum += Coverage(client, TargetSprite(i), course[k][static_cast<std::size_t>(i)]);
        if (sum > best) {
            best = sum;
            step = k;
        }
    }
    // One bit per client pixel: 1 where a non-black pixel is expected, 0 where only black may be.
    QImage expectedDrawn(client.size(), QImage::Format_Mono);
    expectedDrawn.fill(0);
    for (int i = 0; i < 11; ++i) {
        const QPoint corner = course[step][static_cast<std::size_t>(i)];
        const Sprite& sprite = TargetSprite(i);
        // 0.95 leaves room for a few mask pixels the window shows as black.
        EXPECT_GE(Coverage(client, sprite, corner), 0.95)
            << "target " << i << " is not fully drawn at " << corner << ", where the game code has it " << step
            << " frame steps in";
        for (int y = 0; y < sprite.mask.height(); ++y) {
            for (int x = 0; x < sprite.mask.width(); ++x) {
                // Pixels that fall outside the client are not marked, so setPixel is only called
                // within the image.
                if (sprite.Shows(x, y) && client.rect().contains(corner + QPoint(x, y)))
                    expectedDrawn.setPixel(corner + QPoint(x, y), 1);
            }
        }
    }

    // The explosion stands at its design place until the first frame step
    // hides it: drawn when the screen was taken before that step, gone after.
    if (step == 0) {
        // Loaded here rather than kept static, since its mask is cut just below.
        Sprite burst = LoadSprite(QDir(ResourcesDir()).filePath("explosion.gif"),
                                  QDir(ResourcesDir()).filePath("explosion_mask.bmp"));
        // The sprite is 33 x 27 pixels: the picture's last row is cut off.
        burst.mask = burst.mask.copy(0, 0, Pixels(495), Pixels(405));
        // The explosion's design place, in twips.
        const QPoint corner(Pixels(480), Pixels(4680));
        EXPECT_GE(Coverage(client, burst, corner), 0.95) << "the explosion before the first frame step at " << corner;
        for (int y = 0; y < burst.mask.height(); ++y) {
            for (int x = 0; x < burst.mask.width(); ++x) {
                if (burst.Shows(x, y))
                    expectedDrawn.setPixel(corner + QPoint(x, y), 1);
            }
        }
    }

    // The labels: their colours, inside their boxes.
    struct LabelCase {
        const char* name;
        QRect box;
        QRgb colour;
        bool centred;
    };
    for (const LabelCase& label : {LabelCase{"Ready", ReadyLabel, qRgb(255, 255, 192), true},
                                   LabelCase{"Score : 0", ScoreLabel, qRgb(128, 128, 255), false},
                                   LabelCase{"Stage : 1", StageLabel, qRgb(192, 192, 255), true}}) {
        // Bounds leaves out the box's bottom 4 rows. It only serves the failure message and the
        // centring check.
        const QRect text = Bounds(client, label.box.adjusted(0, 0, 0, -4),
                                  [&](QRgb c) { return (c & 0xFFFFFFu) == (label.colour & 0xFFFFFFu); });
        // At least 20 pixels of the exact label colour, in RGB with alpha ignored, anywhere in the
        // box.
        EXPECT_GE(Count(client, label.box, [&](QRgb c) { return (c & 0xFFFFFFu) == (label.colour & 0xFFFFFFu); }), 20)
            << "the label \"" << label.name << "\" in " << qRed(label.colour) << "," << qGreen(label.colour) << ","
            << qBlue(label.colour) << " within " << label.box << "; its text seen at " << text;
        // Only the centred labels are checked, within 3 pixels of the box's centre. With no text
        // found, the count above has already failed.
        if (label.centred && !text.isEmpty()) {
            EXPECT_LE(std::abs(text.center().x() - label.box.center().x()), 3)
                << "the label \"" << label.name << "\" centred in " << label.box << ": text at " << text;
        }
        // The whole box is allowed, so the text's blended edge colours inside it are not counted
        // as strays.
        for (int y = label.box.top(); y <= label.box.bottom(); ++y) {
            for (int x = label.box.left(); x <= label.box.right(); ++x)
                expectedDrawn.setPixel(x, y, 1);
        }
    }

    // The launcher at rest, centred at load, when only the menu bar was
    // known of the frame: (9510 / 2 - 405 / 2) twips, on the bottom edge.
    const QImage launcher(QDir(ResourcesDir()).filePath("launcher_101.bmp"));
    ASSERT_EQ(launcher.size(), QSize(LauncherWidth, LauncherHeight));
    // The x is 9510 / 2 - 405 / 2 = 4552.5 twips. The y puts the launcher's bottom row on the
    // client's bottom row.
    const QPoint seat(Pixels(9510 / 2.0 - 405 / 2.0), ClientHeight - LauncherHeight);
    int differing = 0;
    for (int y = 0; y < launcher.height(); ++y) {
        for (int x = 0; x < launcher.width(); ++x) {
            // Compares RGB only, and the comparison's true counts as 1.
            differing += (client.pixel(seat + QPoint(x, y)) & 0xFFFFFFu) != (launcher.pixel(x, y) & 0xFFFFFFu);
            expectedDrawn.setPixel(seat + QPoint(x, y), 1);
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the launcher at " << seat << " that differ from launcher_101.bmp; seen at "
                            << Launcher(client).value_or(QRect());

    // And nothing else: a black window.
    QRect strays;
    int strayCount = 0;
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            if (NotBlack(client.pixel(x, y)) && !expectedDrawn.pixelIndex(x, y)) {
                // The union of the strays gives one rectangle to name in the message.
                strays |= QRect(x, y, 1, 1);
                ++strayCount;
            }
        }
    }
    EXPECT_EQ(strayCount, 0) << "non-black pixels outside the labels, targets and launcher, within " << strays;
}

TEST_F(StartScreenTest, ThePointerIsHiddenOverTheClientAreaOnly)
{
    Game game;
    struct Place {
        const char* where;
        QPoint screen;
        bool hidden;
    };
    const QRect client = game.ClientRect();
    const QRect window = game.WindowRect();
    // Two places inside the client area and two outside it. The menu bar is probed 3 pixels below
    // the window's top, 20 pixels in from the client's right edge.
    for (const Place& place : {Place{"over the client area", client.center(), true},
                               Place{"over the menu bar", QPoint(client.right() - 20, window.top() + 3), false},
                               Place{"beside the window", QPoint(window.right() + 80, window.center().y()), false},
                               Place{"near the client area's corner", client.bottomRight() - QPoint(2, 2), true}}) {
        game.MoveTo(place.screen);
        XServer::Cursor cursor;
        QElapsedTimer clock;
        clock.start();
        // The pointer image may change only some time after the move, so it is polled every 20 ms
        // until it matches or Patience runs out.
        do {
            cursor = game.X().PointerImage();
            if ((cursor.opaquePixels == 0) == place.hidden)
                break;
            QThread::msleep(20);
        } while (clock.elapsed() < Patience);
        // Hidden means the pointer's picture has no opaque pixel.
        EXPECT_EQ(cursor.opaquePixels == 0, place.hidden)
            << "the pointer " << place.where << " at " << place.screen << ": expected "
            << (place.hidden ? "invisible" : "visible") << ", its picture has " << cursor.opaquePixels
            << " opaque pixels";
    }
}

}  // namespace
}  // namespace e2e
