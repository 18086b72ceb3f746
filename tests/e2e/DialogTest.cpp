#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "Fixture.h"
#include "Panel.h"

namespace e2e {
namespace {

using namespace scene;

// _MOTIF_WM_HINTS bits: which fields count, and the minimise and maximise
// function and decoration.
constexpr unsigned long MotifFunctions = 1, MotifDecorations = 2;
constexpr unsigned long FunctionMinimise = 1 << 3, FunctionMaximise = 1 << 4;
constexpr unsigned long DecorationTitle = 1 << 3, DecorationMinimise = 1 << 5, DecorationMaximise = 1 << 6;

// The whole window with the manager's frame, root coordinates.
QRect Framed(XServer& x, XWindow window)
{
    const auto extents = x.FrameExtents(window);
    return extents ? x.Geometry(window).marginsAdded(*extents) : QRect();
}

// Twice a rectangle's centre, so that odd sizes compare exactly.
QPoint DoubleCentre(const QRect& r)
{
    return {2 * r.x() + r.width(), 2 * r.y() + r.height()};
}

// Waits for the window's frame to stand centred on the game window's frame,
// as it may be placed again once the window manager has framed it; returns
// how far off it last was, in half pixels (one where the two sizes differ
// by an odd number of pixels).
QPoint OffCentre(Game& game, XWindow window)
{
    QPoint off;
    QElapsedTimer clock;
    clock.start();
    do {
        off = DoubleCentre(Framed(game.X(), window)) - DoubleCentre(game.OuterRect());
        if (std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1)
            break;
        QThread::msleep(20);
    } while (clock.elapsed() < Patience);
    return off;
}

// What a window tells the window manager about its frame: a dialog of the
// game window, of one fixed size, offering neither minimise nor maximise.
void ExpectFixedDialog(Game& game, XWindow window, QSize client, const std::string& what)
{
    XServer& x = game.X();
    EXPECT_EQ(x.Geometry(window).size(), client) << what << ": the client size";
    EXPECT_EQ(x.TransientFor(window), game.Window()) << what << " stands over the game window";
    const auto types = x.AtomNames(window, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty()) << what << ": no window type";
    EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_DIALOG") << what;

    const auto limits = x.SizeHints(window);
    ASSERT_TRUE(limits) << what << ": no smallest and largest size";
    EXPECT_EQ(limits->min, client) << what << ": the smallest size";
    EXPECT_EQ(limits->max, client) << what << ": the largest size";

    const auto motif = x.Motif(window);
    ASSERT_TRUE(motif) << what << ": no Motif hints";
    EXPECT_TRUE(motif->flags & MotifDecorations) << what;
    EXPECT_TRUE(motif->decorations & DecorationTitle) << what << ": a title bar";
    EXPECT_FALSE(motif->decorations & (DecorationMinimise | DecorationMaximise))
        << what << ": decorations " << motif->decorations << " ask for a minimise or maximise button";
    EXPECT_TRUE(motif->flags & MotifFunctions) << what;
    EXPECT_FALSE(motif->functions & (FunctionMinimise | FunctionMaximise))
        << what << ": functions " << motif->functions << " offer minimising or maximising";

    // What the window manager made of it.
    const auto allowed = x.AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
    ASSERT_FALSE(allowed.empty()) << what << ": the window manager announced no allowed actions";
    for (const char* refused :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_EQ(std::ranges::count(allowed, QString(refused)), 0) << what << " allows " << refused;
    EXPECT_EQ(std::ranges::count(allowed, QString("_NET_WM_ACTION_CLOSE")), 1) << what << " keeps its close box";
}

class DialogTest : public E2eTest {};

TEST_F(DialogTest, TheScoreWindowsAreFixedDialogsCentredOnTheGameAndEnterPressesTheirFocusedOk)
{
    Game::Options options;
    options.program = StagedProgram();
    options.args = {"8", "1234"};
    options.ownFolderWith = QStringList{};
    Game game(options);
    const QImage client = WaitForCentredPanel(game);
    const auto panel = Panel(client);
    ASSERT_TRUE(panel) << "no final panel";
    game.ClickAt(game.ToScreen(SaveButton(*panel)));

    const QString nameTitle = "       Enter Your Name";
    const auto name = game.WaitForWindowTitled(nameTitle);
    ASSERT_TRUE(name) << "no name window after Save";
    ExpectFixedDialog(game, *name, QSize(195, 66), "the name window");
    const QPoint nameOff = OffCentre(game, *name);
    EXPECT_TRUE(std::abs(nameOff.x()) <= 1 && std::abs(nameOff.y()) <= 1)
        << "the name window's centre is off the game window's by " << nameOff << " half pixels";

    // Enter in the text box: OK is not the default button, and the name
    // typed after it still goes into the box.
    ASSERT_TRUE(game.WaitForKeyboard(*name)) << "the name window never got the keyboard";
    game.Type("Test");
    game.Key("Return");
    game.Type("er");

    // Tab to OK, then Enter presses it.
    game.Key("Tab");
    game.Key("Return");
    const auto scores = game.WaitForWindowTitled("               High Scores");
    ASSERT_TRUE(scores) << "Enter on the focused OK of the name window showed no high-score window";
    ExpectFixedDialog(game, *scores, QSize(201, 321), "the high-score window");
    const QPoint scoresOff = OffCentre(game, *scores);
    EXPECT_TRUE(std::abs(scoresOff.x()) <= 1 && std::abs(scoresOff.y()) <= 1)
        << "the high-score window's centre is off the game window's by " << scoresOff << " half pixels";
    SaveScreenshot(game.SteadyPicture(Framed(game.X(), game.Window())), "high-scores-centred.png");

    QFile table(QDir(game.Folder()).filePath("score.dat"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << "nothing saved";
    EXPECT_EQ(table.read(10), QByteArray("Tester    ")) << "the first record's name: Enter in the text box pressed OK";

    // Its OK has the focus: Enter closes the table.
    ASSERT_TRUE(game.WaitForKeyboard(*scores)) << "the high-score window never got the keyboard";
    game.Key("Return");
    EXPECT_TRUE(game.WaitUntilNoOtherWindow()) << "Enter on the high-score window's OK did not close it";
}

TEST_F(DialogTest, F1ShowsHowToPlayOverTheGameUntilEnter)
{
    Game game;
    game.Activate();
    game.Key("F1");
    const auto box = game.WaitForOtherWindow();
    ASSERT_TRUE(box) << "no message box after F1";
    XServer& x = game.X();
    EXPECT_EQ(x.Title(*box), "Kavrel");
    EXPECT_EQ(x.TransientFor(*box), game.Window()) << "the box stands over the game window";
    const QRect boxRect = x.Geometry(*box);
    const auto text = [](const QImage& shown) {
        return Count(shown, shown.rect(), [](QRgb c) { return R(c) < 80 && G(c) < 80 && B(c) < 80; });
    };
    QImage shown;
    WaitForPicture([&] { return x.Grab(boxRect); }, [&](const QImage& image) { return text(image) > 1500; }, shown,
                   Patience);
    SaveScreenshot(x.Grab(Framed(x, *box)), "how-to-play.png");
    EXPECT_GT(text(shown), 1500) << "the box of " << boxRect.size() << " shows too little text for four paragraphs";

    game.Key("Return");
    EXPECT_TRUE(game.WaitUntilNoOtherWindow()) << "the box still shows after Enter";
    EXPECT_TRUE(game.Running());
}

TEST_F(DialogTest, TheScoreLabelKeepsItsPlaceWhenTheScoreFirstChanges)
{
    Game game;
    game.Activate();
    auto scoreText = [](QRgb c) { return B(c) > 120 && B(c) > R(c) + 40 && B(c) > G(c) + 40; };
    const QRect band(ScoreLabel.x() - 20, 0, ScoreLabel.width() + 60, ScoreLabel.height());
    const QRect before = Bounds(game.Client(), band, scoreText);
    ASSERT_FALSE(before.isEmpty()) << "no \"Score : 0\" in sight";

    // A shot straight up from the start misses or hits: either way the score
    // changes once it has ended.
    game.Key("Return");
    QImage client;
    ASSERT_TRUE(
        game.WaitFor([&](const QImage& image) { return ShowsReady(image) && Bounds(image, band, scoreText) != before; },
                     client, Patience))
        << "the score did not change after a shot";
    const QRect after = Bounds(client, band, scoreText);
    EXPECT_EQ(after.left(), before.left()) << "the score's text moved from " << before << " to " << after;
}

}  // namespace
}  // namespace e2e
