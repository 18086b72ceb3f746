/*
 * Drives the high-score save of a finished game through real Qt widgets: the fixture ends a game,
 * each test presses Save on the game window, and steps queued with WhenOpen act on the name and
 * score windows once they are active. A press that opens a modal window does not return until that
 * window closes. So every WhenOpen must be queued before the press that opens its window, and a
 * nested one before the inner press. The checks then run on the forms, the widgets and the bytes
 * of score.dat in the test's own temporary folder.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>

#include "Widgets.h"
#include "frontends/qt/face/ChildWidgets.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "game/Program.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "toolkit/Application.h"

namespace {

// mkdtemp rewrites the trailing XXXXXX in the string's own buffer, so the returned path is the
// folder it created; a failure throws before any other test state is built.
std::filesystem::path NewFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrel-qt-save-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    return pattern;
}

// The Qt face with an application folder of the test's own.
class FolderFace : public tk::qt::QtFace {
public:
    explicit FolderFace(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The save writes score.dat here, and the tests read it back from the same folder.
    std::string ApplicationFolder() const override { return folder_.string(); }

private:
    std::filesystem::path folder_;
};

// A finished game in real windows: Save, Replay and OK showing.
class SaveFlowTest : public ::testing::Test {
protected:
    // Eleven targets (indexes 0 to 10) are hidden, with stage 8, eleven hits and a score of 4321.
    // A single tick of Timer1 then leaves the game finished with Save showing.
    SaveFlowTest()
    {
        face.Attach(app);
        program.Start();
        frmGame& game = program.game;
        for (int i = 0; i <= 10; ++i)
            game.Picture1(i).Visible(false);
        game.Stage = 8;
        game.HitCount = 11;
        program.module.Score = 4321;
        app.TimerTick(game.Timer1);
    }
    // The destructor body runs before the members are destroyed, so program and face are still
    // alive while the folder and its score.dat are removed.
    ~SaveFlowTest() override { std::filesystem::remove_all(folder); }

    // Runs `step` on the window that is active once the event loop runs, as
    // a person would act on it after it opened.
    template <class Window>
    void WhenOpen(std::function<void(Window&, tk::qt::FormWindow&)> step)
    {
        // A zero-delay single shot runs only once the event loop turns, which happens inside the
        // modal loop of the window the next press opens.
        QTimer::singleShot(0, [this, step] {
            auto* window = dynamic_cast<Window*>(app.ActiveForm());
            // A failed assertion returns from this lambda alone, so the step is skipped rather
            // than the whole test stopping.
            ASSERT_NE(window, nullptr) << "the expected window is not the active one";
            step(*window, *face.Window(*window));
        });
    }

    void Press(tk::qt::FormWindow& window, const tk::CommandButton& button)
    {
        QTest::mouseClick(ButtonOf(window, button), Qt::LeftButton);
    }

    // Members initialise in declaration order: folder before the face that uses it, the face
    // before app, and app before program.
    std::filesystem::path folder = NewFolder();
    FolderFace face{folder};
    tk::Application app{face};
    Program program{app};
};

TEST_F(SaveFlowTest, SaveTypeOkShowsTheTableThenSaveServesNoMore)
{
    frmGame& game = program.game;
    ASSERT_TRUE(game.CmdSave.Showing());
    std::vector<std::string> rows;
    // The name step queues the table's step before pressing OK, because that press opens the table
    // and does not return until the table closes.
    WhenOpen<FrmName>([&](FrmName& name, tk::qt::FormWindow& window) {
        QTest::keyClicks(EditOf(window, name.Text1), "Zed the Great");
        // Of the thirteen typed characters, only the first ten stay in the box.
        EXPECT_EQ(name.Text1.Text(), "Zed the Gr") << "ten characters at most";
        WhenOpen<FrmScores>([&](FrmScores& scores, tk::qt::FormWindow& table) {
            for (int i = 0; i < 10; ++i)
                rows.push_back(scores.Label2(i).Caption());
            Press(table, scores.Command1);
        });
        Press(window, name.Command1);
    });
    // This returns only after both windows have closed, so the checks below see the end state.
    Press(*face.Window(game), game.CmdSave);

    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "1.Zed the Gr -- 4321");
    EXPECT_EQ(rows[1], "2 .None --- 0") << "rows no record reaches keep their design caption";
    EXPECT_EQ(app.ActiveForm(), &game);
    // One save disables Save in the form and in the real button alike.
    EXPECT_FALSE(game.CmdSave.Enabled());
    EXPECT_FALSE(ButtonOf(*face.Window(game), game.CmdSave)->isEnabled());

    std::ifstream file(folder / "score.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The file holds fourteen bytes: the name cut or padded to ten, then 4321 as four bytes, low
    // byte first (0x10E1).
    EXPECT_EQ(bytes, std::string("Zed the Gr\xE1\x10\0\0", 14));
}

TEST_F(SaveFlowTest, EnterPressesTheFocusedOkButNotOkFromTheNameBox)
{
    frmGame& game = program.game;
    // The steps run inside the windows' modal loops, so they record flags that are checked after
    // the press returns.
    bool nameStayedOpen = false;
    bool scoresOkHadTheFocus = false;
    WhenOpen<FrmName>([&](FrmName& name, tk::qt::FormWindow& window) {
        QWindow* handle = window.windowHandle();
        QTest::keyClicks(EditOf(window, name.Text1), "Ann");
        // Return in the text box must not press OK; the flag records whether the name window is
        // still the active one.
        QTest::keyClick(handle, Qt::Key_Return);
        nameStayedOpen = app.ActiveForm() == &name;
        QTest::keyClick(handle, Qt::Key_Tab);
        ASSERT_EQ(window.focusWidget(), ButtonOf(window, name.Command1)) << "Tab moves the focus to OK";
        WhenOpen<FrmScores>([&](FrmScores& scores, tk::qt::FormWindow& table) {
            scoresOkHadTheFocus = table.focusWidget() == ButtonOf(table, scores.Command1);
            // Qt sends Key_Enter with KeypadModifier for the keypad's Enter, and this key press
            // goes to the table.
            QTest::keyClick(table.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        });
        // Return now lands on the focused OK, which saves and opens the table queued above.
        QTest::keyClick(handle, Qt::Key_Return);
    });
    // Should Enter go astray, the open window still closes and the checks
    // below tell why.
    QTimer rescue;
    rescue.setSingleShot(true);
    // Any non-game window still open is unloaded, and the timer then checks again every second, so
    // a stuck modal loop cannot hang the test.
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (tk::Form* open = app.ActiveForm(); open != &game)
            app.Unload(*open);
        rescue.start(1000);
    });
    rescue.start(RescueMs);
    Press(*face.Window(game), game.CmdSave);

    EXPECT_TRUE(rescue.isActive()) << "Enter closed the windows";
    EXPECT_TRUE(nameStayedOpen) << "Enter in the text box does not press OK, which is not the default button";
    EXPECT_TRUE(scoresOkHadTheFocus) << "the high-score window opens with the focus on its OK";
    EXPECT_EQ(app.ActiveForm(), &game) << "Enter on the focused OK closed both windows";
    std::ifstream file(folder / "score.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The name "Ann" is padded with seven spaces to fill the ten name bytes.
    EXPECT_EQ(bytes.substr(0, 10), "Ann       ");
}

TEST_F(SaveFlowTest, ClosingTheNameWindowSavesNothingAndReplayEnablesSaveAgain)
{
    frmGame& game = program.game;
    // The window's close box is used here instead of OK.
    WhenOpen<FrmName>([&](FrmName&, tk::qt::FormWindow& window) { window.close(); });
    Press(*face.Window(game), game.CmdSave);

    EXPECT_EQ(app.ActiveForm(), &game) << "no table after the close box";
    EXPECT_FALSE(game.CmdSave.Enabled());
    // No score file is written at all.
    EXPECT_FALSE(std::filesystem::exists(folder / "score.dat"));

    Press(*face.Window(game), game.CmdReplay);
    // Replay re-enables Save.
    EXPECT_TRUE(game.CmdSave.Enabled());
    EXPECT_FALSE(game.Frame1.Visible());
}

}  // namespace

// Text pasted into the real name box: the box keeps its first line without
// control characters, ten characters counted as code points (the widget's
// own limit counted UTF-16 units: five characters outside 16 bits), and the
// widget shows what the box holds.
TEST_F(SaveFlowTest, PastedTextKeepsOneLineOfTenCharacters)
{
    struct Case {
        const char* what;
        QString pasted;
        QString held;
    };
    // This is one code point outside 16 bits, so it takes two UTF-16 units.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Seven such characters are fourteen UTF-16 units but only seven code points, so they stay
    // whole; eleven of them are cut to ten.
    const Case cases[] = {
        {"lines that read as commands", "Ann\nclose\nX", "Ann"},
        {"a CR at the end", "Bob\r", "Bob"},
        {"tabs and other controls", QString("B\to") + QChar(1) + "b" + QChar(0x7F), "Bob"},
        {"seven characters outside 16 bits", smile.repeated(7), smile.repeated(7)},
        {"eleven of them", smile.repeated(11), smile.repeated(10)},
        {"eleven letters", "Abcdefghijk", "Abcdefghij"},
    };
    std::vector<std::string> failures;
    WhenOpen<FrmName>([&](FrmName& name, tk::qt::FormWindow& window) {
        QLineEdit* edit = EditOf(window, name.Text1);
        for (const Case& c : cases) {
            QGuiApplication::clipboard()->setText(c.pasted);
            // Selecting all first makes each paste replace the previous case's text instead of
            // adding to it.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            // The box's text and the widget's text must both equal the expected value.
            if (QString::fromStdString(name.Text1.Text()) != c.held || edit->text() != c.held)
                failures.push_back(std::string(c.what) + ": the box holds " + name.Text1.Text() +
                                   ", the widget shows " + edit->text().toStdString());
        }
        // Closing the name window ends its modal loop, so the press below returns.
        app.Close(name);
    });
    Press(*face.Window(program.game), program.game.CmdSave);
    // Comparing with an empty list prints every failing case at once.
    EXPECT_EQ(failures, std::vector<std::string>{});
}
