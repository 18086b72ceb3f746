// The program's time, kept by the core: which timer is due next as handlers
// start, stop and retime timers, what the face is told of it, what an
// observer sees, and that a window gone or a program ended leaves nothing
// due.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless/face/HeadlessFace.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Input.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/Timer.h"

namespace {

// Counts how often the core says the next due time may have changed.
class CountingFace : public tk::headless::HeadlessFace {
public:
    CountingFace() : HeadlessFace("", "") {}
    void NextDueChanged() override { ++nextDueChanges; }
    int nextDueChanges = 0;
};

// Notes the inputs it sees: their kinds, and the time let pass.
class Watcher : public tk::InputObserver {
public:
    void WindowCreated(const tk::Form&) override {}
    void InputTaken(const tk::Input& input) override
    {
        seen.push_back(input.kind == tk::Input::Kind::Advance ? "advance " + std::to_string(input.milliseconds)
                                                              : "input");
    }
    void ModalWaiting(const tk::Form&) override {}
    std::vector<std::string> seen;
};

// A window with two timers: Fast (10 ms) runs from the start, Slow (25 ms)
// is started by the Right arrow and stopped by the Left arrow; Fast's
// fifth tick gives it 30 ms.
class TimedForm : public tk::Form {
public:
    explicit TimedForm(tk::Application& app) : tk::Form(app, "Timed")
    {
        Add(Fast);
        Fast.Interval(10);
        Fast.Tick = [this] {
            ticks.push_back("Fast " + std::to_string(App().Now()));
            if (++fastTicks == 5)
                Fast.Interval(30);
        };
        Add(Slow);
        Slow.Interval(25);
        Slow.Enabled(false);
        Slow.Tick = [this] { ticks.push_back("Slow " + std::to_string(App().Now())); };
    }

    void Form_KeyDown(int& KeyCode, int) override
    {
        if (KeyCode == tk::vbKeyRight)
            Slow.Enabled(true);
        if (KeyCode == tk::vbKeyLeft)
            Slow.Enabled(false);
    }

    tk::Timer Fast{"Fast"};
    tk::Timer Slow{"Slow"};
    std::vector<std::string> ticks;
    int fastTicks = 0;
};

class ProgramTime : public ::testing::Test {
protected:
    ProgramTime()
    {
        face.Attach(app);
        app.Start(form);
    }

    CountingFace face;
    tk::Application app{face};
    TimedForm form{app};
};

TEST_F(ProgramTime, TheNextDueFollowsEveryTimerTheProgramStartsStopsOrRetimes)
{
    EXPECT_EQ(app.Now(), 0);
    EXPECT_EQ(app.NextDue(), std::optional<std::int64_t>(10));

    app.Advance(15);
    EXPECT_EQ(form.ticks, (std::vector<std::string>{"Fast 10"}));
    EXPECT_EQ(app.NextDue(), std::optional<std::int64_t>(20));

    // Slow runs from the moment its handler started it.
    const int told = face.nextDueChanges;
    ASSERT_TRUE(app.KeyDown(form, tk::vbKeyRight));
    EXPECT_EQ(face.nextDueChanges, told + 1) << "the face is told of the timer changed";
    app.Advance(35);
    EXPECT_EQ(form.ticks, (std::vector<std::string>{"Fast 10", "Fast 20", "Fast 30", "Slow 40", "Fast 40", "Fast 50"}));
    EXPECT_EQ(app.NextDue(), std::optional<std::int64_t>(65)) << "Slow's next";

    ASSERT_TRUE(app.KeyDown(form, tk::vbKeyLeft));
    EXPECT_EQ(app.NextDue(), std::optional<std::int64_t>(80)) << "Fast's fifth tick gave it 30 ms from then";
    app.Advance(100);
    EXPECT_EQ(form.ticks.back(), "Fast 140");
    EXPECT_EQ(std::count(form.ticks.begin(), form.ticks.end(), "Slow 65"), 0) << "a stopped timer never ticks";

    // A key that changes no timer tells the face nothing.
    const int before = face.nextDueChanges;
    ASSERT_TRUE(app.KeyDown(form, tk::vbKeyUp));
    EXPECT_EQ(face.nextDueChanges, before);
}

TEST_F(ProgramTime, ATimerStartedOutsideAnyHandlerCountsFromThatMoment)
{
    app.Advance(5);
    form.Slow.Enabled(true);
    app.Advance(25);
    EXPECT_EQ(form.ticks, (std::vector<std::string>{"Fast 10", "Fast 20", "Slow 30", "Fast 30"}));
}

TEST_F(ProgramTime, TheObserverSeesTimeLetPassAmongTheInputs)
{
    Watcher watcher;
    app.Observe(&watcher);
    app.Advance(15);
    app.KeyDown(form, tk::vbKeyRight);
    app.Advance(0);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"advance 15", "input", "advance 0"}));
    // The gate keeps input out, never time.
    app.Gate([](const tk::Input&) { return false; });
    app.Advance(20);
    EXPECT_EQ(app.Now(), 35);
    EXPECT_EQ(form.ticks.size(), 3u);
    app.Observe(nullptr);
}

TEST_F(ProgramTime, NothingIsDueOnceTheWindowIsGoneOrTheProgramHasEnded)
{
    app.Unload(form);
    EXPECT_EQ(app.NextDue(), std::nullopt);
    app.Advance(100);
    EXPECT_TRUE(form.ticks.empty());

    tk::Form other(app, "Other");
    tk::Timer timer("Timer");
    other.Add(timer);
    timer.Interval(10);
    int ticks = 0;
    timer.Tick = [&] { ++ticks; };
    app.Show(other);
    EXPECT_EQ(app.NextDue(), std::optional<std::int64_t>(110));
    try {
        app.End();
    } catch (const tk::ProgramEnded&) {
    }
    EXPECT_EQ(app.NextDue(), std::nullopt);
    app.Advance(100);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
