// A game that only saves: enters each NAME SCORE pair in turn into the score
// file of FOLDER through scores::SaveScore, as one game after another would.
// Exits 1, naming the save, if one shows the error box.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Module1.h"
#include "frontends/headless/face/HeadlessFace.h"
#include "scores/HighScores.h"
#include "toolkit/Application.h"

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s FOLDER NAME SCORE [NAME SCORE]...\n", argv[0]);
        return 2;
    }
    tk::headless::HeadlessFace face(argv[1]);
    tk::Application app(face);
    face.Attach(app);
    bool failed = false;
    face.OnMessageBox = [&](const tk::MessageBoxRequest& box) {
        std::fprintf(stderr, "%s\n", box.Prompt.c_str());
        failed = true;
    };
    Module1 module(app);
    for (int i = 2; i < argc; i += 2) {
        module.Score = static_cast<std::int32_t>(std::strtol(argv[i + 1], nullptr, 10));
        scores::SaveScore(module, argv[i]);
        if (failed) {
            std::fprintf(stderr, "saving %s %s failed\n", argv[i], argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
