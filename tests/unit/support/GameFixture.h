#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontends/headless/face/HeadlessFace.h"
#include "game/Program.h"
#include "toolkit/Application.h"

// A started game on the headless face, in a fresh application folder of its
// own, with every sound, message box and error it produces recorded.
class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Runs `count` frame steps (10 ms of virtual time each).
    void Frames(int count) { app.Advance(10LL * count); }
    // Hides every target but `keep` (-1 hides them all).
    void HideTargetsBut(int keep);

    std::filesystem::path folder;
    tk::headless::HeadlessFace face;
    tk::Application app{face};
    Program program{app};
    frmGame& game = program.game;
    Module1& shared = program.module;

    std::vector<std::string> sounds;
    std::vector<tk::MessageBoxRequest> messageBoxes;
    std::vector<int> errors;
    bool ended = false;
};
