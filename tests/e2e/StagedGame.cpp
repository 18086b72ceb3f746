#include <cstdlib>
#include <iostream>
#include <string>

#include "frontends/qt/app/RunGame.h"
#include "game/Program.h"
#include "game/Rules.h"

// The real game, started as the shipped program starts it, with the stage
// already cleared: eleven hits, the targets gone, so the first frame step
// shows the panel that follows STAGE (the final panel after stage 8) with
// SCORE points. Only the end-to-end tests use it, for the stage panel, the
// final panel and the score windows without eighty-eight hits of real play.
int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: kavrel_e2e_staged STAGE SCORE\n";
        return 2;
    }
    const int stage = std::atoi(argv[1]);
    const int score = std::atoi(argv[2]);
    if (stage < 1 || stage > rules::LastStage) {
        std::cerr << "kavrel_e2e_staged: the stage is 1 to " << rules::LastStage << ", not '" << argv[1] << "'\n";
        return 2;
    }
    return RunGame(argc, argv, [&](Program& program) {
        program.game.Stage = stage;
        program.game.HitCount = rules::TargetCount;
        for (int index = 0; index < rules::TargetCount; ++index)
            program.game.Picture1(index).Visible(false);
        program.module.Score = score;
    });
}
