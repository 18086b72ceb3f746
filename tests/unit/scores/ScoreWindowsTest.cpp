/*
 * Drives the game window's Save button end to end through the headless face. A script of steps,
 * run from face.Pump while a modal window waits, types a name, presses buttons and inspects the
 * name and table windows. The tests check the bytes saved, the table's captions, row colours and
 * marker, and the point at which Save becomes disabled. They also cover closing the name window
 * without saving, replaying, a folder the file cannot be created in, and multi-line text pasted
 * into the name box.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

#include "ScoresFixture.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "support/GameFixture.h"
#include "toolkit/Input.h"

namespace {

// Reads a whole file as raw bytes, for comparison with records built by Rec.
Bytes FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The Save button of a finished game, driven the way a player would: each
// step of a script runs while a modal window waits for input.
class ScoreWindows : public GameFixture {
protected:
    // Brings the game to its finished state and runs one frame so the game shows CmdSave. The
    // score set afterwards in shared.Score is what the save records.
    void EndGame(std::int32_t score)
    {
        game.Stage = 8;
        HideTargetsBut(-1);
        game.HitCount = 11;
        Frames(1);
        shared.Score = score;
        ASSERT_TRUE(game.CmdSave.Showing());
    }

    // Each time the face pumps while a modal window waits, the next step runs and Pump returns
    // true. Once every step has run it returns false. StepsDone reports how many ran, so a window
    // that never opened shows up as a shortfall.
    void Script(std::vector<std::function<void()>> steps)
    {
        steps_ = std::move(steps);
        done_ = 0;
        face.Pump = [this] {
            if (done_ == steps_.size())
                return false;
            steps_[done_++]();
            return true;
        };
    }
    std::size_t StepsDone() const { return done_; }

    // Null when the active form is some other window, which the steps assert against before using
    // the pointer.
    FrmName* NameWindow() const { return dynamic_cast<FrmName*>(app.ActiveForm()); }
    FrmScores* TableWindow() const { return dynamic_cast<FrmScores*>(app.ActiveForm()); }

    std::filesystem::path ScorePath() const { return folder / "score.dat"; }

private:
    std::vector<std::function<void()>> steps_;
    std::size_t done_ = 0;
};

TEST_F(ScoreWindows, SaveTypeOkShowsTheTableThenSaveIsSpent)
{
    // Starts from the shipped score.dat, which the expected bytes below show to be ten "None"
    // records scoring 0.
    std::filesystem::copy_file(std::filesystem::path(KAVREL_RESOURCES_DIR) / "score.dat", ScorePath());
    EndGame(120);
    FrmName* name = nullptr;
    std::vector<std::string> captions;
    Script({
        [&] {
            name = NameWindow();
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->Text1.Text(), "");
            EXPECT_FALSE(app.PressButton(game.CmdSave)) << "the game window waits behind the modal one";
            // The 13-character name is cut to 10 bytes on save, so place 1 stores "Annabelle-".
            EXPECT_TRUE(app.Type(name->Text1, "Annabelle-Lee"));
        },
        [&] { EXPECT_TRUE(app.PressButton(name->Command1)); },
        [&] {
            FrmScores* table = TableWindow();
            ASSERT_NE(table, nullptr);
            // By the time the table is active, the name window has already unloaded.
            EXPECT_FALSE(name->Loaded());
            EXPECT_TRUE(game.CmdSave.Enabled()) << "Save is spent only once both windows have closed";
            for (int k = 0; k < table->Label2.Count(); ++k)
                captions.push_back(table->Label2(k).Caption());
            // Row 0 holds the new entry and is white, row 1 stays yellow, and the 15-by-21-pixel
            // marker sits level with row 0.
            EXPECT_EQ(table->Label2(0).ForeColor(), tk::RGB(255, 255, 255));
            EXPECT_EQ(table->Label2(1).ForeColor(), tk::RGB(255, 255, 0));
            EXPECT_TRUE(table->Image1.Visible());
            EXPECT_FLOAT_EQ(table->Image1.Top(), table->Label2(0).Top());
            EXPECT_EQ(table->Image1.Picture().WidthPixels(), 15);
            EXPECT_EQ(table->Image1.Picture().HeightPixels(), 21);
            EXPECT_TRUE(app.PressButton(table->Command1));
        },
    });

    // The single press returns only after both modal windows have closed. All three steps run
    // inside their waits.
    EXPECT_TRUE(app.PressButton(game.CmdSave));
    EXPECT_EQ(StepsDone(), 3u);
    EXPECT_EQ(app.ActiveForm(), &game);
    // Save is disabled once both windows close, so a second press is refused.
    EXPECT_FALSE(game.CmdSave.Enabled());
    EXPECT_FALSE(app.PressButton(game.CmdSave));
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_EQ(captions, (std::vector<std::string>{"1.Annabelle- -- 120", "2.None       -- 0", "3.None       -- 0",
                                                  "4.None       -- 0", "5.None       -- 0", "6.None       -- 0",
                                                  "7.None       -- 0", "8.None       -- 0", "9.None       -- 0",
                                                  "10.None       -- 0"}));
    // Expected file: the cut name with 120 in place 1, and the nine other "None 0" records
    // unchanged.
    Bytes table;
    for (int place = 1; place <= 10; ++place) {
        const Bytes record = Rec(place == 1 ? "Annabelle-" : "None", place == 1 ? 120 : 0);
        table.insert(table.end(), record.begin(), record.end());
    }
    EXPECT_EQ(FileBytes(ScorePath()), table);
}

TEST_F(ScoreWindows, TheCloseBoxSavesNothingAndReplayOffersSaveAgain)
{
    EndGame(50);
    // Closing the name window ends the save with no table and no file, yet Save is still disabled.
    Script({[&] { EXPECT_TRUE(app.Close(*NameWindow())); }});
    EXPECT_TRUE(app.PressButton(game.CmdSave));
    EXPECT_EQ(StepsDone(), 1u) << "no table opens";
    EXPECT_FALSE(std::filesystem::exists(ScorePath()));
    EXPECT_FALSE(game.CmdSave.Enabled());

    // Replay re-enables Save, and the next name window opens with an empty box.
    ASSERT_TRUE(app.PressButton(game.CmdReplay));
    EXPECT_TRUE(game.CmdSave.Enabled());
    EndGame(70);
    std::vector<std::string> captions;
    Script({
        [&] {
            EXPECT_EQ(NameWindow()->Text1.Text(), "") << "a fresh window each time";
            EXPECT_TRUE(app.Type(NameWindow()->Text1, "Bo"));
        },
        [&] { EXPECT_TRUE(app.PressButton(NameWindow()->Command1)); },
        [&] {
            captions.push_back(TableWindow()->Label2(0).Caption());
            captions.push_back(TableWindow()->Label2(1).Caption());
            EXPECT_TRUE(app.PressButton(TableWindow()->Command1));
        },
    });
    EXPECT_TRUE(app.PressButton(game.CmdSave));
    EXPECT_EQ(StepsDone(), 3u);
    // With no file beforehand, the save writes only the one record. Row 1 therefore keeps its
    // initial caption.
    EXPECT_EQ(captions, (std::vector<std::string>{"1.Bo         -- 70", "2 .None --- 0"}));
    EXPECT_EQ(FileBytes(ScorePath()), Rec("Bo", 70));
    EXPECT_FALSE(game.CmdSave.Enabled());
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(ScoreWindows, AFileThatCannotBeCreatedGivesTwoBoxesThenTheInitialTable)
{
    EndGame(50);
    ::chmod(folder.c_str(), 0555);
    std::vector<std::string> captions;
    std::size_t boxesBeforeTable = 0;
    Script({
        [&] { EXPECT_TRUE(app.Type(NameWindow()->Text1, "Ann")); },
        [&] { EXPECT_TRUE(app.PressButton(NameWindow()->Command1)); },
        [&] {
            // Two boxes come before the table opens: one from the failed save and one from reading
            // the missing file. The table then shows its initial captions.
            boxesBeforeTable = messageBoxes.size();
            for (int k = 0; k < TableWindow()->Label2.Count(); ++k)
                captions.push_back(TableWindow()->Label2(k).Caption());
            EXPECT_TRUE(app.PressButton(TableWindow()->Command1));
        },
    });
    {
        Unprivileged user;
        if (!user.ok())
            GTEST_SKIP() << "cannot act as an ordinary user";
        EXPECT_TRUE(app.PressButton(game.CmdSave));
    }
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(StepsDone(), 3u);
    EXPECT_EQ(boxesBeforeTable, 2u);
    EXPECT_EQ(captions, InitialCaptions);
    EXPECT_FALSE(std::filesystem::exists(ScorePath()));
    // The typed name is kept in shared.PlayerName even though nothing was written.
    EXPECT_EQ(shared.PlayerName, "Ann");
    EXPECT_FALSE(game.CmdSave.Enabled());
}

namespace {

// The text of every `type` input, as the recorder of a game sees it.
class TypedTexts : public tk::InputObserver {
public:
    void WindowCreated(const tk::Form&) override {}
    // Keeps only Type inputs. Window creation and modal waits are ignored.
    void InputTaken(const tk::Input& input) override
    {
        if (input.kind == tk::Input::Kind::Type)
            texts.push_back(input.text);
    }
    void ModalWaiting(const tk::Form&) override {}
    std::vector<std::string> texts;
};

}  // namespace

// Lines pasted into the name box: it keeps the first, without its control
// characters, and that is the text an observer records and the name saved,
// so no pasted line can stand as a command of its own in a recording.
TEST_F(ScoreWindows, APastedNameKeepsItsFirstLineAndIsRecordedAsTheBoxHoldsIt)
{
    TypedTexts observer;
    app.Observe(&observer);
    EndGame(120);
    Script({
        [&] {
            // Trace: the tab in "A\tnn" is dropped, giving "Ann", and everything from the first
            // line break on is cut.
            EXPECT_TRUE(app.Type(NameWindow()->Text1, "A\tnn\r\nclose\nX"));
            EXPECT_EQ(NameWindow()->Text1.Text(), "Ann");
        },
        [&] { EXPECT_TRUE(app.PressButton(NameWindow()->Command1)); },
        [&] { EXPECT_TRUE(app.PressButton(TableWindow()->Command1)); },
    });
    EXPECT_TRUE(app.PressButton(game.CmdSave));
    app.Observe(nullptr);
    EXPECT_EQ(StepsDone(), 3u);
    // The observer receives one Type input, already cut, rather than the pasted text.
    EXPECT_EQ(observer.texts, std::vector<std::string>{"Ann"});
    EXPECT_EQ(FileBytes(ScorePath()), Rec("Ann", 120));
}
