// Another game holds the score file while this one saves: the save waits for
// it up to its limit in each of the two procedures, and all the while the
// windows repaint, the close box works and nothing else is taken; a lock not
// had in time ends in the usual box.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "Widgets.h"
#include "frontends/qt/face/ChildWidgets.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "game/Program.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "toolkit/Application.h"

namespace {

std::filesystem::path NewFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrel-qt-lock-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    return pattern;
}

class FolderFace : public tk::qt::QtFace {
public:
    explicit FolderFace(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::string ApplicationFolder() const override { return folder_.string(); }
    std::string UserDataFolder() const override { return (folder_ / "player-data").string(); }

private:
    std::filesystem::path folder_;
};

class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A finished game in real windows whose score table another game holds
// locked (the lock is on the table's folder), and a player who saves 4321 as "Ann" and acts on whatever opens.
class ScoreLockWait : public ::testing::Test {
protected:
    ScoreLockWait()
    {
        std::ofstream(folder / "score.dat", std::ios::binary).write("Bob       \x10\x00\x00\x00", 14);
        other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (other < 0 || ::flock(other, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("cannot hold the score file's lock");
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
    ~ScoreLockWait() override
    {
        ::close(other);
        std::filesystem::remove_all(folder);
    }

    // Plays the save through; `whileWaiting` runs every 20 ms between the
    // press of OK in the name window and the first box or the table.
    void Save(const std::function<void()>& whileWaiting)
    {
        QTimer player;
        QElapsedTimer sinceOk;
        bool typed = false;
        player.callOnTimeout([&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (box->isVisible() && box->property("seen").isNull()) {
                    box->setProperty("seen", true);
                    boxes.push_back(box->text().toStdString());
                    if (boxes.size() == 1)
                        firstBoxAfterMs = sinceOk.elapsed();
                    box->accept();
                }
            } else if (auto* scores = dynamic_cast<FrmScores*>(app.ActiveForm())) {
                if (boxes.empty() && firstBoxAfterMs < 0)
                    firstBoxAfterMs = sinceOk.elapsed();
                topRow = scores->Label2(0).Caption();
                Soon([this, scores] {
                    QTest::mouseClick(ButtonOf(*face.Window(*scores), scores->Command1), Qt::LeftButton);
                });
            } else if (auto* name = dynamic_cast<FrmName*>(app.ActiveForm()); name && !typed) {
                typed = true;
                nameWindow = face.Window(*name);
                QTest::keyClicks(EditOf(*nameWindow, name->Text1), "Ann");
                CanvasOf(*nameWindow).installEventFilter(&paints);
                sinceOk.start();
                Soon([this, name] { QTest::mouseClick(ButtonOf(*nameWindow, name->Command1), Qt::LeftButton); });
            } else if (typed && boxes.empty() && firstBoxAfterMs < 0) {
                ++ticksWhileWaiting;
                whileWaiting();
            }
        });
        player.start(20);
        QTest::mouseClick(ButtonOf(*face.Window(program.game), program.game.CmdSave), Qt::LeftButton);
    }

    // A press that opens a window runs until that window closes, and a timer
    // does not fire again while its own handler runs: the player's timer
    // hands such presses on.
    static void Soon(const std::function<void()>& press) { QTimer::singleShot(0, press); }

    std::vector<std::uint8_t> FileBytes() const
    {
        std::ifstream in(folder / "score.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder = NewFolder();
    int other = -1;
    FolderFace face{folder};
    tk::Application app{face};
    Program program{app};

    tk::qt::FormWindow* nameWindow = nullptr;
    PaintCount paints;
    int ticksWhileWaiting = 0;
    qint64 firstBoxAfterMs = -1;
    std::vector<std::string> boxes;
    std::string topRow;
};

}  // namespace

TEST_F(ScoreLockWait, TheWindowsLiveThroughTheWholeWaitWhichEndsInTheBox)
{
    bool closedWhileWaiting = false;
    int okPresses = 0;
    Save([&] {
        auto* name = dynamic_cast<FrmName*>(app.ActiveForm());
        if (name && okPresses == 0) {
            // Another press of OK is not taken while the first one waits.
            ++okPresses;
            QTest::mouseClick(ButtonOf(*nameWindow, name->Command1), Qt::LeftButton);
            return;
        }
        if (name && ticksWhileWaiting > 20) {
            // The close box works meanwhile.
            nameWindow->close();
            closedWhileWaiting = app.ActiveForm() != name;
            return;
        }
        if (nameWindow && name)
            CanvasOf(*nameWindow).update();
    });

    EXPECT_GE(ticksWhileWaiting, 20) << "the event loop ran while the save waited";
    EXPECT_GT(paints.paints, 0) << "the name window repainted while the save waited";
    EXPECT_TRUE(closedWhileWaiting);
    EXPECT_GE(firstBoxAfterMs, 2000) << "the save waits its full limit";
    EXPECT_EQ(boxes, std::vector<std::string>(2, "Sorry some error occured..")) << "one box from each procedure";
    EXPECT_EQ(topRow, "1. None --- 0") << "the table could not be read either";
    EXPECT_EQ(FileBytes(), std::vector<std::uint8_t>({'B', 'o', 'b', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 16, 0, 0, 0}));
    EXPECT_EQ(app.ActiveForm(), &program.game);
}

TEST_F(ScoreLockWait, ALockLetGoWithinTheLimitLetsTheSaveThrough)
{
    Save([&] {
        if (ticksWhileWaiting == 10)
            ::flock(other, LOCK_UN);
    });

    EXPECT_GE(ticksWhileWaiting, 10);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(topRow, "1.Ann        -- 4321");
    EXPECT_EQ(FileBytes(),
              std::vector<std::uint8_t>({'A', 'n', 'n', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xE1, 0x10, 0, 0}));
}
