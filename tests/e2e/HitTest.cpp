#include <QElapsedTimer>
#include <QThread>
#include <cmath>

#include "Fixture.h"
#include "Panel.h"

namespace e2e {
namespace {

using namespace scene;

// A target seen in two screenshots a moment apart.
struct Track {
    Blob seen;
    double speed = 0;  // pixels per millisecond, + to the right
    qint64 at = 0;     // when `seen` was taken, on the test's clock
};

bool OneTarget(const Blob& blob)
{
    return blob.bounds.width() >= 28 && blob.bounds.width() <= 46 && blob.bounds.height() >= 28 &&
           blob.bounds.height() <= 40;
}

// Pairs each lone target of `later` with the one lone target of `earlier`
// it can have come from.
std::vector<Track> Follow(const std::vector<Blob>& earlier, qint64 earlierAt, const std::vector<Blob>& later,
                          qint64 laterAt)
{
    std::vector<Track> tracks;
    for (const Blob& now : later) {
        if (!OneTarget(now))
            continue;
        const Blob* from = nullptr;
        int candidates = 0;
        for (const Blob& before : earlier) {
            if (OneTarget(before) && std::abs(before.bounds.width() - now.bounds.width()) <= 2 &&
                std::abs(before.bounds.top() - now.bounds.top()) <= 5 &&
                std::abs(before.Centre().x() - now.Centre().x()) <= 40) {
                from = &before;
                ++candidates;
            }
        }
        if (candidates == 1 && laterAt > earlierAt)
            tracks.push_back(
                {now, double(now.Centre().x() - from->Centre().x()) / double(laterAt - earlierAt), laterAt});
    }
    return tracks;
}

// Real play in mouse mode: aims each shot from two screenshots, leading the
// target by the frames the shot needs to climb to it, and counts the
// targets that are gone where they were expected.
class Gunner {
public:
    explicit Gunner(Game& game) : game_(game) { clock_.start(); }

    // Fires one aimed shot and waits for its end. True when the target aimed
    // at is gone afterwards.
    bool Shoot()
    {
        const auto [earlier, earlierAt] = Look();
        QThread::msleep(150);
        const auto [later, laterAt] = Look();
        const auto tracks = Follow(earlier, earlierAt, later, laterAt);
        if (tracks.empty())
            return false;

        // The shot leaves at 330 and climbs 10 pixels a step; it can hit
        // while its top is within the target's 33 rows. A frame step is
        // 20 twips of target travel in stage 1.
        const Track* best = nullptr;
        double bestX = 0, bestWhen = 0;
        for (const Track& track : tracks) {
            if (std::abs(track.speed) < 0.02)
                continue;
            const double msPerStep = (20.0 / 15.0) / std::abs(track.speed);
            const int steps = static_cast<int>(std::ceil((330.0 - (track.seen.bounds.top() + 33)) / 10.0)) + 1;
            const double when = LatencyMs + steps * msPerStep + double(clock_.elapsed() - track.at);
            const double x = track.seen.Centre().x() + track.speed * when;
            // A target turns at either side: aim only where it keeps going.
            if (x < 50 || x > game_.ClientRect().width() - 50)
                continue;
            if (!best || when < bestWhen) {
                best = &track;
                bestX = x;
                bestWhen = when;
            }
        }
        if (!best)
            return false;
        // The shot's left edge is 82.5 twips right of the pointer (the
        // firing picture is wider than the resting one); aim it a little
        // left of the middle of what it can hit, [left - 100 twips, right].
        const int pointer = static_cast<int>(std::lround(bestX - 3.3 - 5.5));
        game_.ClickAt(game_.ToScreen(QPoint(pointer, 300)));
        ++shots_;
        QImage client;
        game_.WaitFor(ShowsBusy, client, 1000);
        game_.WaitFor([](const QImage& image) { return ShowsReady(image) || Panel(image); }, client, 3000);
        if (Panel(client))
            return true;
        const qint64 now = clock_.elapsed();
        const double expected = best->seen.Centre().x() + best->speed * double(now - best->at);
        for (const Blob& blob : TargetBlobs(client)) {
            if (std::abs(blob.Centre().x() - expected) <= 8 &&
                std::abs(blob.bounds.top() - best->seen.bounds.top()) <= 6)
                return false;
        }
        return true;
    }

    int Shots() const { return shots_; }

private:
    // From the click's command to the shot leaving, about.
    static constexpr double LatencyMs = 15;

    std::pair<std::vector<Blob>, qint64> Look()
    {
        const QImage client = game_.Client();
        return {TargetBlobs(client), clock_.elapsed()};
    }

    Game& game_;
    QElapsedTimer clock_;
    int shots_ = 0;
};

// Aimed from screenshots in real time: whether it passes depends on how
// busy the machine is, so it runs in the soak (scripts/soak), not in the
// test command; StageTest clears the stage by a script there.
class AimedHitTest : public E2eTest {};

TEST_F(AimedHitTest, AimedShotsHitTargetsAndElevenHitsBringTheStagePanel)
{
    Game game;
    game.Activate();
    game.Key("alt+c m");
    const QImage start = game.Client();
    Gunner gunner(game);

    // The first hit: the target goes and the score changes.
    bool hit = false;
    while (!hit && gunner.Shots() < 12)
        hit = gunner.Shoot();
    ASSERT_TRUE(hit) << "no target went in " << gunner.Shots() << " aimed shots";
    const QImage afterHit = game.Client();
    EXPECT_NE(start.copy(ScoreLabel), afterHit.copy(ScoreLabel)) << "the score label after a hit";

    // Play on to the end of the stage.
    QImage client = game.Client();
    QElapsedTimer clock;
    clock.start();
    while (!Panel(client) && gunner.Shots() < 80 && clock.elapsed() < 90000) {
        gunner.Shoot();
        client = game.Client();
    }
    const auto panel = Panel(client);
    ASSERT_TRUE(panel) << "no stage panel after " << gunner.Shots() << " aimed shots in " << clock.elapsed() / 1000
                       << " s";
    ExpectPanelCentred(game, client, "the stage panel after real play");
    const QRect targetsBand(0, TargetTopLimit, client.width(), panel->top() - TargetTopLimit);
    EXPECT_EQ(Count(client, targetsBand, NotBlack), 0) << "pixels of targets above the stage panel";

    // Five seconds later the targets are back, each where it was hit.
    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return !Panel(image); }, client, Patience))
        << "the stage panel stays";
    EXPECT_GE(Count(client, targetsBand, NotBlack), 500) << "pixels of targets back for stage 2";
}

}  // namespace
}  // namespace e2e
