#include <string_view>

#include "frontends/qt/app/RunGame.h"
#include "game/Program.h"
#include "game/Rules.h"

// The real game, started as the shipped program starts it, with its targets
// placed low in the window, below the lowest line at which a shot is tested:
// each target's first move holds it at that line. With the argument "one"
// only target 0 is there. Only the end-to-end tests use it, to see the line
// in the real window without many minutes of drifting.
int main(int argc, char* argv[])
{
    const bool one = argc > 1 && std::string_view(argv[1]) == "one";
    return RunGame(argc, argv, [one](Program& program) {
        for (int index = 0; index < rules::TargetCount; ++index) {
            program.game.Picture1(index).Top(5800);
            program.game.Picture1(index).Visible(index == 0 || !one);
        }
    });
}
