// A long seeded run of random play through the headless game: frames, keys,
// clicks, pointer moves, aimed shots, menus, resizes (odd sizes too), saves
// with a random name typed into the name window, replays. After every input,
// and inside every tick of the two timers, the game must still keep its
// rules.
//
// Targets creep downwards turn after turn and, once below the launcher, can
// no longer be hit; so the run starts the program afresh every 100000 inputs,
// in the same folder, as a player would, and more games reach their end.
//
// KAVREL_SOAK_EVENTS sets the number of inputs (1000000 by default; a
// million take about a second, five under the sanitizers), KAVREL_SOAK_SEED
// the seed.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/face/HeadlessFace.h"
#include "game/Program.h"
#include "game/Rules.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "scores/ScoreFile.h"
#include "support/TempFolder.h"
#include "toolkit/Application.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/Utf8.h"

namespace {

using rules::LastStage;
using rules::LeftLimit;
using rules::MissPenalty;
using rules::ShotClimb;
using rules::TargetCount;
using rules::TopBand;
using tk::vbKeyLeft;
using tk::vbKeyReturn;
using tk::vbKeyRight;
using tk::vbKeySpace;

constexpr std::uint64_t SessionLength = 100'000;
constexpr std::uint64_t DefaultSeed = 20240611;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// What a frame step or a pause tick starts from.
struct Before {
    std::array<bool, TargetCount> visible{};
    int hitCount = 0;
    int stage = 0;
    int hitPoints = 0;
    bool shotFlying = false;
    tk::Single shotTop = 0;
};

// How much of the game the run reached: a run that never finishes a game
// proves little about saving and replaying.
struct Coverage {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t stagesCleared = 0;
    std::uint64_t gamesFinished = 0;
    std::uint64_t saves = 0;
    std::uint64_t replays = 0;
    std::uint64_t shotsInStoppedLoop = 0;
    std::uint64_t parkedShotHits = 0;
};

// One run of the program, from its start.
struct Session {
    explicit Session(const std::filesystem::path& folder) : face(folder.string())
    {
        face.Attach(app);
        face.OnMessageBox = [this](const tk::MessageBoxRequest& box) { messageBoxes.push_back(box); };
        face.OnRuntimeError = [this](const tk::RuntimeError& error) { errors.push_back(error.Number()); };
        face.OnEnded = [this] { ended = true; };
    }

    tk::headless::HeadlessFace face;
    tk::Application app{face};
    Program program{app};
    std::vector<tk::MessageBoxRequest> messageBoxes;
    std::vector<int> errors;
    bool ended = false;
};

class Soak : public ::testing::Test {
protected:
    Soak() : folder(MakeTempFolder()), random_(FromEnvironment("KAVREL_SOAK_SEED", DefaultSeed)) {}
    ~Soak() override
    {
        session_.reset();
        std::filesystem::remove_all(folder);
    }

    // Starts the program afresh, the rules' bookkeeping with it.
    void NewSession()
    {
        session_.reset();
        session_ = std::make_unique<Session>(folder);
        score_ = 0;
        pending_ = 0;
        shotFlying_ = false;
        aboutBoxes_ = 0;
        expectedVisible_.fill(true);
        auto frame = game().Timer1.Tick;
        game().Timer1.Tick = [this, frame] {
            const Before before = Capture();
            frame();
            CheckFrameStep(before);
        };
        auto pauseEnd = game().Timer2.Tick;
        game().Timer2.Tick = [this, pauseEnd] {
            const Before before = Capture();
            pauseEnd();
            CheckPauseEnd(before);
        };
        session_->face.Pump = [this] {
            AnswerModal();
            return true;
        };
        session_->program.Start();
        CheckRules();
    }

    // One random input at the top level, then the rules.
    void Step()
    {
        // Weights per thousand inputs.
        int pick = Uniform(0, 999);
        auto take = [&pick](int weight) { return (pick -= weight) < 0; };
        if (take(550))
            Advance(10);
        else if (take(50))
            Advance(Uniform(0, 100));
        else if (take(5))
            Advance(5000);
        else if (take(70))
            Taken(app().KeyDown(game(), vbKeyLeft));
        else if (take(70))
            Taken(app().KeyDown(game(), vbKeyRight));
        else if (take(10))
            Taken(app().KeyDown(game(), Uniform(0, 65535)));
        else if (take(30))
            Fire([&] { return app().KeyPress(game(), vbKeyReturn); });
        else if (take(10))
            Taken(app().KeyPress(game(), PickOtherThanReturn()));
        else if (take(20))
            Fire([&] { return app().Click(game()); });
        else if (take(40))
            Taken(app().MouseMove(game(), PointerX(), PointerY()));
        else if (take(100))
            Aim();
        else if (take(15))
            Taken(app().ChooseMenu(game(), Uniform(0, 1) ? game().mnuMouse : game().mnukey));
        else if (take(2))
            About();
        else if (take(1))
            Resize();
        else if (take(15))
            Save();
        else
            Replay();
        CheckRules();
    }

    std::filesystem::path folder;
    Coverage coverage;

private:
    frmGame& game() const { return session_->program.game; }
    Module1& shared() const { return session_->program.module; }
    tk::Application& app() const { return session_->app; }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    tk::Single UniformSingle(tk::Single low, tk::Single high)
    {
        return std::uniform_real_distribution<tk::Single>(low, high)(random_);
    }

    int PickOtherThanReturn()
    {
        const int code = Uniform(0, 255);
        return code == vbKeyReturn ? vbKeySpace : code;
    }

    // The pointer within the window's width either side of it, as a held
    // button reports it.
    tk::Single PointerX()
    {
        const tk::Single width = std::max<tk::Single>(game().ScaleWidth(), 1);
        return UniformSingle(-width, 2 * width);
    }
    tk::Single PointerY()
    {
        const tk::Single height = std::max<tk::Single>(game().ScaleHeight(), 1);
        return UniformSingle(-height, 2 * height);
    }

    void Advance(int milliseconds) { session_->app.Advance(milliseconds); }

    // With no score window open, the game window takes every input.
    void Taken(bool taken) { EXPECT_TRUE(taken) << "the game window refused an input"; }

    // Enter or a click: fires unless a shot is already in the air, whether or
    // not the frame loop runs.
    template <class Deliver>
    void Fire(Deliver deliver)
    {
        const bool wasFlying = game().ShotFlying;
        const bool taken = deliver();
        Taken(taken);
        if (!taken || wasFlying)
            return;
        ++pending_;
        shotFlying_ = true;
        shotLeft_ = game().Launcher.Width() / 2 + game().Launcher.Left();
        shotTop_ = game().Launcher.Top() - game().BulletPic.Height();
        if (!game().Timer1.Enabled())
            ++coverage.shotsInStoppedLoop;
    }

    // Where target `index` will stand `frames` frame steps from now, by the
    // way targets move and turn (the bobbing aside).
    tk::Single PredictedLeft(int index, int frames) const
    {
        const Bullet& target = game().Picture1(index);
        tk::Single left = target.Left();
        bool right = game().MovingRight[index];
        const tk::Single step = game().TargetStep.toSingle();
        for (int f = 0; f < frames; ++f) {
            if (right && left + target.Width() < game().Width())
                left += step;
            else if (!right && left > LeftLimit)
                left -= step;
            else
                right = !right;
        }
        return left;
    }

    // A player's aimed shot: the launcher under where a target still up
    // will be when the shot climbs to it, then fire. The pointer in mouse
    // mode, the arrow keys otherwise; every input is checked.
    void Aim()
    {
        const int index = Uniform(0, TargetCount - 1);
        const Bullet& target = game().Picture1(index);
        const tk::Single start = game().Launcher.Top() - game().BulletPic.Height();
        const tk::Single middle = target.Top() + target.Height() / 2;
        if (!target.Visible() || game().ShotFlying || start <= middle)
            return;
        const int frames = static_cast<int>(std::ceil((start - middle) / ShotClimb));
        const tk::Single aim = PredictedLeft(index, frames) + target.Width() / 2;
        if (game().mnuMouse.Checked) {
            Taken(app().MouseMove(game(), aim, PointerY()));
        } else {
            for (int presses = 0; presses < 100; ++presses) {
                const tk::Single centre = game().Launcher.Left() + game().Launcher.Width() / 2;
                if (std::abs(centre - aim) <= game().Launcher.Width() / 4)
                    break;
                Taken(app().KeyDown(game(), centre < aim ? vbKeyRight : vbKeyLeft));
                CheckRules();
            }
        }
        CheckRules();
        Fire([&] { return app().Click(game()); });
    }

    void About()
    {
        ASSERT_TRUE(app().ChooseMenu(game(), game().mnuABT));
        ++aboutBoxes_;
        ASSERT_FALSE(session_->messageBoxes.empty());
        EXPECT_EQ(session_->messageBoxes.back().Title, "Kavrel");
    }

    void Resize()
    {
        // Sizes reach the window as 32-bit floats, as from kavrel-replay.
        static constexpr std::array<std::array<std::uint32_t, 2>, 10> Odd{{
            {0, 0},
            {1, 1},
            {15, 7},
            {9510, 1},
            {1, 6180},
            {600, 400},
            {100000, 80000},
            {16777217, 6180},
            {9510, 1000000},
            {120, 765},
        }};
        if (Uniform(0, 9) < 2) {
            const auto& size = Odd[static_cast<std::size_t>(Uniform(0, Odd.size() - 1))];
            Taken(app().Resize(game(), static_cast<tk::Single>(size[0]), static_cast<tk::Single>(size[1])));
        } else if (Uniform(0, 1)) {
            Taken(app().Resize(game(), 9510, 6180));
        } else {
            Taken(app().Resize(game(), static_cast<tk::Single>(Uniform(2000, 30000)),
                               static_cast<tk::Single>(Uniform(2000, 20000))));
        }
    }

    // Save runs both modal windows inside the button's handler; the pump
    // answers them from the same random stream.
    void Save()
    {
        if (!game().CmdSave.Showing() || !game().CmdSave.Enabled()) {
            EXPECT_FALSE(app().PressButton(game().CmdSave));
            return;
        }
        ASSERT_TRUE(app().PressButton(game().CmdSave));
        EXPECT_FALSE(game().CmdSave.Enabled()) << "Save serves once a game";
        EXPECT_EQ(app().ActiveForm(), &game());
        ++coverage.saves;
        CheckScoreTable();
    }

    void Replay()
    {
        if (!game().CmdReplay.Showing()) {
            EXPECT_FALSE(app().PressButton(game().CmdReplay));
            return;
        }
        ASSERT_TRUE(app().PressButton(game().CmdReplay));
        score_ = 0;
        expectedVisible_.fill(true);
        ++coverage.replays;
    }

    // What the one-line name box of ten characters holds of `text`: the
    // first line, without control characters, ten code points of it.
    static std::string OneLineOfTen(const std::string& text)
    {
        std::string line;
        for (char c : text.substr(0, text.find_first_of("\r\n"))) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                line += c;
        }
        return tk::Utf8Prefix(line, 10);
    }

    // One input while a score window waits.
    void AnswerModal()
    {
        if (auto* name = dynamic_cast<FrmName*>(app().ActiveForm())) {
            const int pick = Uniform(0, 9);
            if (pick < 4) {
                const std::string text = RandomName();
                EXPECT_TRUE(app().Type(name->Text1, text));
                EXPECT_EQ(name->Text1.Text(), OneLineOfTen(text));
            } else if (pick < 6) {
                typed_ = name->Text1.Text();
                savedThisGame_ = true;
                EXPECT_TRUE(app().PressButton(name->Command1));
                EXPECT_EQ(shared().PlayerName, typed_);
            } else if (pick < 8) {
                EXPECT_TRUE(app().Close(*name));
            } else {
                Blocked();
            }
        } else if (auto* table = dynamic_cast<FrmScores*>(app().ActiveForm())) {
            const int pick = Uniform(0, 9);
            if (pick < 5)
                EXPECT_TRUE(app().PressButton(table->Command1));
            else if (pick < 8)
                EXPECT_TRUE(app().Close(*table));
            else
                Blocked();
        } else {
            ADD_FAILURE() << "the pump ran with no score window open";
        }
        CheckRules();
    }

    // The game window takes nothing while a score window is open; its timers
    // still run.
    void Blocked()
    {
        switch (Uniform(0, 6)) {
        case 0: EXPECT_FALSE(app().KeyDown(game(), vbKeyLeft)); break;
        case 1: EXPECT_FALSE(app().KeyPress(game(), vbKeyReturn)); break;
        case 2: EXPECT_FALSE(app().Click(game())); break;
        case 3: EXPECT_FALSE(app().ChooseMenu(game(), game().mnuMouse)); break;
        case 4: EXPECT_FALSE(app().Resize(game(), 600, 400)); break;
        case 5: EXPECT_FALSE(app().PressButton(game().CmdReplay)); break;
        default: Advance(Uniform(0, 6000)); break;
        }
    }

    std::string RandomName()
    {
        static constexpr std::array<const char*, 12> Pieces{
            "a", "Z", " ", "7", "\u00e9", "\u20ac", "\u65e5", "\U0001F600", "\t", "\x01", "--", "\u0178",
        };
        std::string text;
        for (int n = Uniform(0, 14); n > 0; --n)
            text += Pieces[static_cast<std::size_t>(Uniform(0, Pieces.size() - 1))];
        return text;
    }

    Before Capture() const
    {
        Before before;
        for (int i = 0; i < TargetCount; ++i)
            before.visible[static_cast<std::size_t>(i)] = game().Picture1(i).Visible();
        before.hitCount = game().HitCount.value();
        before.stage = game().Stage.value();
        before.hitPoints = game().HitPoints.value();
        before.shotFlying = game().ShotFlying;
        before.shotTop = game().BulletPic.Top();
        return before;
    }

    // The score of a settlement: its points, less 5 a stage for each shot
    // fired since the last settlement other than the one that scored. A hit
    // by a shot already settled as a miss (the parked shot of the same frame
    // step) so earns its 5 a stage back.
    void Settle(int points, int stage)
    {
        const int charged = pending_ - (points > 0 ? 1 : 0);
        score_ += points - static_cast<std::int64_t>(charged) * MissPenalty * stage;
        pending_ = 0;
    }

    void CheckFrameStep(const Before& before)
    {
        std::vector<int> hidden;
        for (int i = 0; i < TargetCount; ++i) {
            const bool now = game().Picture1(i).Visible();
            EXPECT_FALSE(now && !before.visible[static_cast<std::size_t>(i)]) << "a frame step showed target " << i;
            if (before.visible[static_cast<std::size_t>(i)] && !now)
                hidden.push_back(i);
        }
        ASSERT_LE(hidden.size(), 1u) << "one shot hits one target";
        const bool missed = before.shotFlying && before.shotTop <= TopBand;
        const bool hit = hidden.size() == 1;
        ASSERT_TRUE(!hit || before.shotFlying) << "a target fell with no shot in the air";
        if (missed) {
            Settle(0, before.stage);
            ++coverage.misses;
            shotFlying_ = false;
        }
        if (hit) {
            coverage.parkedShotHits += missed ? 1 : 0;
            Settle(before.hitPoints, before.stage);
            ++coverage.hits;
            shotFlying_ = false;
            expectedVisible_[static_cast<std::size_t>(hidden[0])] = false;
        }
        if (shotFlying_)
            shotTop_ = shotTop_ - ShotClimb;

        const bool cleared = hit && before.hitCount + 1 == TargetCount;
        if (cleared) {
            ++coverage.stagesCleared;
            EXPECT_FALSE(game().Timer1.Enabled());
            if (before.stage < LastStage) {
                EXPECT_EQ(game().Stage.value(), before.stage + 1);
                EXPECT_EQ(game().HitCount.value(), 0);
            } else {
                ++coverage.gamesFinished;
                EXPECT_EQ(game().Stage.value(), LastStage);
                EXPECT_EQ(game().HitCount.value(), TargetCount);
            }
        } else {
            EXPECT_EQ(game().Stage.value(), before.stage);
            EXPECT_EQ(game().HitCount.value(), before.hitCount + (hit ? 1 : 0));
        }
    }

    // The end of a pause: the targets come back, and a shot fired during the
    // pause is a miss at the new stage's rate.
    void CheckPauseEnd(const Before& before)
    {
        if (before.shotFlying)
            ++coverage.misses;
        Settle(0, before.stage);
        shotFlying_ = false;
        expectedVisible_.fill(true);
        EXPECT_EQ(game().Stage.value(), before.stage);
    }

    void CheckRules()
    {
        ASSERT_TRUE(session_->errors.empty()) << "run-time error " << session_->errors.front();
        ASSERT_FALSE(session_->ended);
        ASSERT_EQ(session_->messageBoxes.size(), aboutBoxes_) << "a box other than About: the save failed";

        // The shot: one at most, visible exactly while in the air, moving
        // only with the frame loop.
        ASSERT_EQ(game().ShotFlying, game().BulletPic.Visible());
        ASSERT_EQ(game().ShotFlying, shotFlying_);
        ASSERT_EQ(game().ShotsFired.value(), pending_);
        ASSERT_EQ(pending_, shotFlying_ ? 1 : 0);
        ASSERT_EQ(game().LblReady.Caption(), shotFlying_ ? "Busy" : "Ready");
        if (shotFlying_) {
            ASSERT_EQ(game().BulletPic.Left(), shotLeft_);
            ASSERT_EQ(game().BulletPic.Top(), shotTop_);
        }
        ASSERT_EQ(game().Launcher.Top(), game().ScaleHeight() - game().Launcher.Height()) << "on the bottom edge";

        ASSERT_GE(game().Stage.value(), 1);
        ASSERT_LE(game().Stage.value(), LastStage);
        ASSERT_LE(game().HitCount.value(), TargetCount);
        ASSERT_EQ(shared().Score.value(), score_) << "the sum of the settlements";

        int hidden = 0;
        for (int i = 0; i < TargetCount; ++i) {
            ASSERT_EQ(game().Picture1(i).Visible(), expectedVisible_[static_cast<std::size_t>(i)])
                << "target " << i << ": hidden only by a hit, back only at a new stage or a replay";
            hidden += game().Picture1(i).Visible() ? 0 : 1;
        }

        const bool playing = game().Timer1.Enabled() && !game().Timer2.Enabled();
        const bool paused = !game().Timer1.Enabled() && game().Timer2.Enabled();
        const bool finished = !game().Timer1.Enabled() && !game().Timer2.Enabled();
        ASSERT_TRUE(playing || paused || finished) << "both timers on";
        ASSERT_EQ(game().Frame1.Visible(), !playing);
        ASSERT_EQ(game().CmdReplay.Showing(), finished);
        ASSERT_EQ(game().CmdSave.Showing(), finished);
        if (playing) {
            ASSERT_EQ(game().HitCount.value(), hidden);
        }
        if (paused) {
            ASSERT_EQ(hidden, TargetCount);
            ASSERT_EQ(game().HitCount.value(), 0);
            ASSERT_GE(game().Stage.value(), 2);
        }
        if (finished) {
            ASSERT_EQ(hidden, TargetCount);
            ASSERT_EQ(game().HitCount.value(), TargetCount);
            ASSERT_EQ(game().Stage.value(), LastStage);
        }
    }

    // The table stays whole records, best first.
    void CheckScoreTable()
    {
        if (!savedThisGame_)
            return;
        savedThisGame_ = false;
        std::ifstream in(folder / "score.dat", std::ios::binary);
        ASSERT_TRUE(in) << "OK in the name window left no score file";
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size() % scores::RecordBytes, 0u);
        ASSERT_LE(bytes.size(), 10 * scores::RecordBytes);
        std::int64_t above = INT64_MAX;
        for (std::size_t at = 0; at < bytes.size(); at += scores::RecordBytes) {
            scores::RecordBytesArray record{};
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), record.size(), record.begin());
            const std::int64_t score = scores::DecodeRecord(record).Score.value();
            ASSERT_LE(score, above) << "record " << at / scores::RecordBytes + 1;
            above = score;
        }
    }

    std::unique_ptr<Session> session_;
    std::mt19937_64 random_;
    std::int64_t score_ = 0;
    int pending_ = 0;
    bool shotFlying_ = false;
    tk::Single shotLeft_ = 0, shotTop_ = 0;
    std::array<bool, TargetCount> expectedVisible_{};
    std::size_t aboutBoxes_ = 0;
    std::string typed_;
    bool savedThisGame_ = false;
};

TEST_F(Soak, AMillionRandomInputsKeepEveryRule)
{
    const std::uint64_t events = FromEnvironment("KAVREL_SOAK_EVENTS", 1'000'000);
    for (std::uint64_t n = 0; n < events; ++n) {
        if (n % SessionLength == 0)
            NewSession();
        Step();
        if (HasFatalFailure() || HasFailure())
            FAIL() << "after input " << n + 1 << " of seed " << FromEnvironment("KAVREL_SOAK_SEED", 20240611);
    }
    std::ostringstream reached;
    reached << coverage.hits << " hits, " << coverage.misses << " misses, " << coverage.stagesCleared
            << " stages cleared, " << coverage.gamesFinished << " games finished, " << coverage.saves << " saves, "
            << coverage.replays << " replays, " << coverage.shotsInStoppedLoop << " shots while the loop stood, "
            << coverage.parkedShotHits << " hits by a parked shot";
    RecordProperty("reached", reached.str());
    std::cout << "[ soak     ] " << events << " inputs: " << reached.str() << '\n';
    if (events >= 1'000'000) {
        EXPECT_GT(coverage.saves, 0u) << reached.str();
        EXPECT_GT(coverage.replays, 0u) << reached.str();
        EXPECT_GT(coverage.shotsInStoppedLoop, 0u) << reached.str();
    }
}

}  // namespace
