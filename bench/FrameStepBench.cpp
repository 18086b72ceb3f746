// The cost of the game's frame step on the headless face, with all eleven
// targets moving and a shot always in the air.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontends/headless/face/HeadlessFace.h"
#include "game/Program.h"
#include "game/Rules.h"
#include "toolkit/Application.h"

namespace {

// A started game with a shot fired. Sounds and message boxes go nowhere.
struct PlayingGame {
    PlayingGame() : face(std::filesystem::temp_directory_path().string())
    {
        face.Attach(app);
        program.Start();
        Refire();
    }

    // Keeps the scene as the benchmark wants it: every target back in play
    // after a hit and a new shot once the last one has ended. The score is
    // reset with it so a long run cannot overflow it.
    void KeepInPlay()
    {
        if (game.HitCount > 0) {
            for (int i = 0; i < rules::TargetCount; ++i)
                game.Picture1(i).Visible(true);
            game.HitCount = 0;
        }
        if (!game.ShotFlying)
            Refire();
    }

    void Refire()
    {
        program.module.Score = 0;
        game.Form_Click();
    }

    tk::headless::HeadlessFace face;
    tk::Application app{face};
    Program program{app};
    frmGame& game = program.game;
};

// The handler alone, as Timer1 calls it.
void FrameStep(benchmark::State& state)
{
    PlayingGame play;
    for (auto _ : state) {
        play.game.Timer1_Timer();
        play.KeepInPlay();
    }
    benchmark::DoNotOptimize(play.game.BulletPic.Top());
}
BENCHMARK(FrameStep);

// The same step through the toolkit's timer entry point, as either face
// delivers it: the checks, the error trap and the refresh around the handler.
void FrameStepThroughTimerTick(benchmark::State& state)
{
    PlayingGame play;
    for (auto _ : state) {
        play.app.TimerTick(play.game.Timer1);
        play.KeepInPlay();
    }
    benchmark::DoNotOptimize(play.game.BulletPic.Top());
}
BENCHMARK(FrameStepThroughTimerTick);

// A step in which the shot does nothing but climb: the common case.
void FrameStepShotClimbing(benchmark::State& state)
{
    PlayingGame play;
    for (auto _ : state) {
        play.game.BulletPic.Top(4000);
        play.game.Timer1_Timer();
        play.KeepInPlay();
    }
    benchmark::DoNotOptimize(play.game.BulletPic.Top());
}
BENCHMARK(FrameStepShotClimbing);

}  // namespace

BENCHMARK_MAIN();
