// The program's clock at the far end of its range: it stops at
// the last moment it can hold, and a fire that would fall past it never
// comes.

#include <cstdint>
#include <limits>

#include "support/GameFixture.h"

namespace {

constexpr std::int64_t EndOfTime = std::numeric_limits<std::int64_t>::max();

class HeadlessClock : public GameFixture {
protected:
    HeadlessClock()
    {
        game.Timer1.Enabled(false);
        step = game.Timer1.Tick;
        game.Timer1.Tick = [this] {
            ++ticks;
            step();
        };
    }

    std::function<void()> step;
    int ticks = 0;
};

}  // namespace

TEST_F(HeadlessClock, StopsAtTheLastMomentItCanHold)
{
    app.Advance(EndOfTime);
    app.Advance(EndOfTime);
    app.Advance(1);
    EXPECT_EQ(app.Now(), EndOfTime);

    // The frame timer's first fire would fall past the end of time.
    game.Timer1.Enabled(true);
    app.Advance(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(app.Now(), EndOfTime);
    EXPECT_TRUE(errors.empty());
}

TEST_F(HeadlessClock, FiresWhatFitsBeforeTheEndThenNothingMore)
{
    app.Advance(EndOfTime - 15);
    game.Timer1.Enabled(true);
    app.Advance(1000);
    EXPECT_EQ(ticks, 1) << "one fire at 5 ms before the end; the next would fall past it";
    EXPECT_EQ(app.Now(), EndOfTime);
    EXPECT_TRUE(errors.empty());
}
