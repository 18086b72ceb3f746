// Game controllers in the real game window: a virtual pad of SDL's, read by
// the Qt face as a player's pad is, steps the launcher, repeats, fires,
// pauses, answers a message box and is found when plugged in mid-game; what
// it played is recorded as keys and replays headless to the same snapshot.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

#include "VirtualPad.h"
#include "frontends/qt/app/PlayControls.h"
#include "frontends/qt/app/PlayerSettings.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/KeyboardRepeat.h"
#include "frontends/qt/face/QtFace.h"
#include "game/Program.h"
#include "script/Recorder.h"
#include "toolkit/Application.h"

namespace {

// Long enough for anything on a busy machine; the waits end as soon as what
// they wait for is there.
constexpr int Patience = 10000;

// The keys that reach the program's windows, as the keyboard's do: seen
// first, before the program's own filters take any.
class KeyLog : public QObject {
public:
    // One key event as it reached a window; at is milliseconds on the log's own clock, which
    // starts when the log is made.
    struct Key {
        int key;
        bool press;
        bool autoRepeat;
        qint64 at;
    };

    KeyLog()
    {
        clock_.start();
        // An application-wide filter sees the events of every object; the destructor removes it,
        // so no event reaches a destroyed log.
        qApp->installEventFilter(this);
    }
    ~KeyLog() override { qApp->removeEventFilter(this); }

    std::vector<Key> keys;

    // Counts presses (press true) or releases of one key; waits compare it with a count taken
    // before acting, so earlier strokes of the same key cannot end them.
    int Count(int key, bool press) const
    {
        return static_cast<int>(
            std::ranges::count_if(keys, [&](const Key& k) { return k.key == key && k.press == press; }));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only events aimed at a QWindow are kept, so a stroke is counted once, where it reaches
        // the window, and not again at a widget it goes on to.
        if (qobject_cast<QWindow*>(watched) &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            keys.push_back({key.key(), event->type() == QEvent::KeyPress, key.isAutoRepeat(), clock_.elapsed()});
        }
        return false;
    }

private:
    QElapsedTimer clock_;
};

class PadTest : public ::testing::Test {
protected:
    // Window() dereferences the face's window for the game, so it is used only after
    // program.Start; the pads start last, with the controls attached and the window activated.
    PadTest()
    {
        face.Attach(app);
        app.Observe(&recorder);
        program.Start();
        controls.Attach(Window());
        Window().activateWindow();
        face.Pads().Start();
    }

    void SetUp() override
    {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == Window().windowHandle(); }, Patience))
            << "the game window never took the focus";
        // The log is made only once the window has the focus, so its clock and its keys start from
        // a settled window.
        keys.emplace();
    }

    void Plug()
    {
        pad.emplace();
        ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
        // A button held as a pad is plugged in counts once it is let go.
        ASSERT_TRUE(QTest::qWaitFor([&] { return face.Pads().Connected() == 1; }, Patience))
            << "the pad plugged in was not found";
    }

    // Presses and lets go of a button once the face has seen it go down.
    void Tap(SDL_GameControllerButton button, int key)
    {
        // The count before pressing, so only a new press of the key ends the wait.
        const int pressed = keys->Count(key, true);
        pad->Button(button, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return keys->Count(key, true) > pressed; }, Patience))
            << "no key " << key << " for button " << button;
        pad->Button(button, false);
    }

    tk::qt::FormWindow& Window() const { return *face.Window(program.game); }
    float LauncherLeft() const { return program.game.Launcher.Left(); }
    // Half the launcher's width: the distance one arrow press moves it, as the tests below expect.
    float Step() const { return program.game.Launcher.Width() / 2; }

    // Members are built in this order: the stream before the recorder that writes to it, the face
    // before the app, and the app before the program and the controls; the optional pad and log
    // are built later and destroyed first.
    std::ostringstream script;
    tk::qt::QtFace face;
    tk::Application app{face};
    Program program{app};
    replay::Recorder recorder{script, program};
    PlayerSettings settings;
    PlayControls controls{app, face, settings};
    std::optional<VirtualPad> pad;
    std::optional<KeyLog> keys;
};

TEST_F(PadTest, TheDPadAndTheStickStepTheLauncherAsTheArrowsDo)
{
    Plug();
    struct Case {
        const char* what;
        std::function<void(bool)> hold;
        int key;
        float direction;
    };
    const Case cases[] = {
        {"d-pad left", [&](bool down) { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, down); }, Qt::Key_Left, -1},
        {"d-pad right", [&](bool down) { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, down); }, Qt::Key_Right, 1},
        {"stick left", [&](bool down) { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, down ? -32768 : 0); }, Qt::Key_Left, -1},
        {"stick right", [&](bool down) { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, down ? 32767 : 0); }, Qt::Key_Right, 1},
    };
    for (const Case& c : cases) {
        const float before = LauncherLeft();
        const float step = Step();
        const int released = keys->Count(c.key, false);
        c.hold(true);
        // The launcher moving shows the press arrived; the pad is let go straight away, so a
        // single step is expected.
        EXPECT_TRUE(QTest::qWaitFor([&] { return LauncherLeft() != before; }, Patience)) << c.what;
        c.hold(false);
        // Waiting for the key's release makes sure the stroke is over before the position is
        // compared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keys->Count(c.key, false) > released; }, Patience)) << c.what;
        EXPECT_EQ(LauncherLeft(), before + c.direction * step) << c.what << ": one step, as one arrow key";
    }
    // The recording holds 37 and 39, the left and right arrow key-down codes that TranslateKey
    // gives.
    EXPECT_NE(script.str().find("keydown 37\n"), std::string::npos) << script.str();
    EXPECT_NE(script.str().find("keydown 39\n"), std::string::npos) << script.str();
}

TEST_F(PadTest, AHeldDirectionRepeatsAtTheKeyboardsPaceUntilLetGo)
{
    Plug();
    const player::RepeatPace pace = tk::qt::KeyboardRepeatPace();
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // Four presses are the first one and at least three repeats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys->Count(Qt::Key_Left, true) >= 4; }, Patience))
        << "a held d-pad steps on";
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys->Count(Qt::Key_Left, false) == 1; }, Patience));

    const auto& log = keys->keys;
    const auto first = std::ranges::find_if(log, [](const auto& k) { return k.key == Qt::Key_Left && k.press; });
    const auto repeat = std::ranges::find_if(log, [](const auto& k) { return k.key == Qt::Key_Left && k.autoRepeat; });
    ASSERT_NE(repeat, log.end());
    EXPECT_FALSE(first->autoRepeat);
    EXPECT_GE(repeat->at - first->at, pace.delay.count()) << "the first repeat waits the keyboard's delay";

    // Nothing comes after the pad let go, however long one looks.
    const int presses = keys->Count(Qt::Key_Left, true);
    const float left = LauncherLeft();
    // Waits the delay plus three intervals, e.g. 500 + 3 × 30 = 590 ms for a 500 ms delay and a 30
    // ms interval: time enough for a stray repeat to show.
    QTest::qWait(static_cast<int>((pace.delay + 3 * pace.interval).count()));
    EXPECT_EQ(keys->Count(Qt::Key_Left, true), presses);
    EXPECT_EQ(LauncherLeft(), left);
}

TEST_F(PadTest, TheSouthButtonFiresAndStartPausesAndResumes)
{
    Plug();
    // South comes through as Return, which fires: the shot flies and the ready label reads Busy.
    Tap(SDL_CONTROLLER_BUTTON_A, Qt::Key_Return);
    EXPECT_TRUE(program.game.ShotFlying);
    EXPECT_EQ(program.game.LblReady.Caption(), "Busy");

    Tap(SDL_CONTROLLER_BUTTON_START, Qt::Key_P);
    EXPECT_TRUE(controls.Paused());
    auto* notice = Window().findChild<QLabel*>("pausedNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QString::fromUtf8("Paused — press P"));
    // Paused, the game's clock stands still and its keys wait.
    const std::int64_t pausedAt = app.Now();
    const float shotTop = program.game.BulletPic.Top();
    // Tap can still complete, since the log sees the Right press at the window before the
    // program's own filters take it.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Qt::Key_Right);
    pad->Button(SDL_CONTROLLER_BUTTON_START, false);
    // The clock is compared only once P's release from the first tap has come through, so that
    // tap's events have been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys->Count(Qt::Key_P, false) == 1; }, Patience));
    EXPECT_EQ(app.Now(), pausedAt);
    EXPECT_EQ(program.game.BulletPic.Top(), shotTop);

    Tap(SDL_CONTROLLER_BUTTON_START, Qt::Key_P);
    EXPECT_FALSE(controls.Paused());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.Now() > pausedAt; }, Patience)) << "the clock goes on";

    const std::string recorded = script.str();
    // The Return's key-press code 13 is recorded; the right arrow sent while paused is not.
    EXPECT_NE(recorded.find("keypress 13\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("keydown 39\n"), std::string::npos) << "the key pressed while paused waited:\n" << recorded;
    EXPECT_EQ(recorded.find("keydown 80\n"), std::string::npos) << "no trace of the pause:\n" << recorded;
}

TEST_F(PadTest, TheSouthButtonAnswersAMessageBox)
{
    Plug();
    // The box runs an event loop of its own: the pad is pressed and let go
    // from there, once the box has the focus and once the press has come.
    bool boxSeen = false;
    bool released = false;
    int spaces = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    // Every 10 ms: once the box has the focus, press south; once a new Space press is logged
    // (south on a dialog button is Space), let it go; past Patience, close the box with done(0) so
    // nothing hangs.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!boxSeen && QGuiApplication::focusWindow() == box->windowHandle()) {
            boxSeen = true;
            spaces = keys->Count(Qt::Key_Space, true);
            pad->Button(SDL_CONTROLLER_BUTTON_A, true);
        } else if (boxSeen && !released && keys->Count(Qt::Key_Space, true) > spaces) {
            released = true;
            pad->Button(SDL_CONTROLLER_BUTTON_A, false);
        } else if (clock.elapsed() > Patience) {
            box->done(0);
        }
    });
    watch.start(10);
    // The menu is chosen from a zero-delay timer, so the box's own loop runs inside qWaitFor below
    // and the watch keeps firing within it.
    QTimer::singleShot(0, [&] { app.ChooseMenu(program.game, program.game.mnuHowToPlay); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxSeen && !QApplication::activeModalWidget(); }, Patience));
    EXPECT_TRUE(released) << "the box closed before the pad let go";
    // A time under Patience shows that the pad closed the box, not done(0).
    EXPECT_LT(clock.elapsed(), Patience) << "the box stayed up until the test closed it";
    EXPECT_FALSE(program.game.ShotFlying) << "the button answered the box and fired nothing";
}

TEST_F(PadTest, APadPluggedInMidGameIsRead)
{
    const std::int64_t start = app.Now();
    // The pad is plugged in only after the app's clock has moved on by 300, so the game is already
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.Now() >= start + 300; }, Patience));
    Plug();
    const float before = LauncherLeft();
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Qt::Key_Right);
    EXPECT_EQ(LauncherLeft(), before + Step());
}

// The headless driver's snapshots of a script: its "dump" events.
std::vector<std::string> ReplayedDumps(const std::string& script)
{
    QTemporaryDir appDir;
    QProcess replay;
    // The driver gets a fresh app directory, which the QTemporaryDir deletes as the function
    // returns.
    replay.start(KAVREL_QT_TESTS_REPLAY, {"--app-dir", appDir.path()});
    replay.waitForStarted(5000);
    replay.write(QByteArray::fromStdString(script));
    // Closing the write channel ends the driver's input, so it can finish the script and exit.
    replay.closeWriteChannel();
    replay.waitForFinished(60000);
    std::vector<std::string> dumps;
    std::istringstream out(replay.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) {
        if (line.starts_with("{\"event\":\"dump\""))
            dumps.push_back(line);
    }
    return dumps;
}

TEST_F(PadTest, ARecordingMadeWithThePadReplaysHeadlessToItsSnapshot)
{
    Plug();
    for (int step = 0; step < 3; ++step)
        Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT, Qt::Key_Left);
    Tap(SDL_CONTROLLER_BUTTON_A, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.game.ShotFlying; }, Patience)) << "the shot never ended";
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Qt::Key_Right);
    recorder.Checkpoint();

    const std::string recorded = script.str();
    // The last "#= " line holds the recorded snapshot; substr takes the text from just after those
    // three characters to the end of that line.
    const auto mark = recorded.rfind("#= ");
    ASSERT_NE(mark, std::string::npos) << recorded;
    const std::string snapshot = recorded.substr(mark + 3, recorded.find('\n', mark) - mark - 3);
    EXPECT_EQ(ReplayedDumps(recorded), std::vector<std::string>{snapshot}) << recorded;
}

}  // namespace
