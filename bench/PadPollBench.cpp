// What reading the game controllers costs the native game: one
// Gamepads::Poll, as PadKeys calls it every 10 ms while a pad is plugged in
// and every 250 ms while none is, through SDL's game controller subsystem,
// with SDL's virtual pad standing in for a real one.
#include <benchmark/benchmark.h>

#include "VirtualPad.h"
#include "frontends/qt/gamepad/Gamepads.h"

namespace {

// Polls the pads over and over, the first poll (opening what is plugged
// in) left out.
void Polls(benchmark::State& state, tk::gamepad::Gamepads& pads)
{
    pads.Poll();
    for (auto _ : state)
        benchmark::DoNotOptimize(pads.Poll());
}

// No pad plugged in: what looking for one costs.
void PadPollNoPad(benchmark::State& state)
{
    tk::gamepad::Gamepads pads;
    Polls(state, pads);
}
BENCHMARK(PadPollNoPad);

// A pad plugged in and left alone: the cost of every poll of a game played
// with the keyboard while a pad lies on the desk.
void PadPollIdle(benchmark::State& state)
{
    tk::gamepad::Gamepads pads;
    VirtualPad pad;
    Polls(state, pads);
}
BENCHMARK(PadPollIdle);

// The stick swung from one side to the other before every poll: an axis
// event, one key up and another down each time, the most a poll reads.
void PadPollStickSwinging(benchmark::State& state)
{
    tk::gamepad::Gamepads pads;
    VirtualPad pad;
    pads.Poll();
    bool left = false;
    for (auto _ : state) {
        left = !left;
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, left ? -30000 : 30000);
        benchmark::DoNotOptimize(pads.Poll());
    }
}
BENCHMARK(PadPollStickSwinging);

}  // namespace

BENCHMARK_MAIN();
