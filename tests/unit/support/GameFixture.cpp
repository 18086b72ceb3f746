#include "support/GameFixture.h"

#include "game/Rules.h"
#include "support/TempFolder.h"

// The player's data folder lies inside the test's own folder, never in the
// home of whoever runs the tests.
GameFixture::GameFixture() : folder(MakeTempFolder()), face(folder.string(), (folder / "player-data").string())
{
    face.Attach(app);
    face.OnSound = [this](const std::string& path) { sounds.push_back(std::filesystem::path(path).filename()); };
    face.OnMessageBox = [this](const tk::MessageBoxRequest& box) { messageBoxes.push_back(box); };
    face.OnRuntimeError = [this](const tk::RuntimeError& error) { errors.push_back(error.Number()); };
    face.OnEnded = [this] { ended = true; };
    program.Start();
}

GameFixture::~GameFixture()
{
    std::filesystem::remove_all(folder);
}

void GameFixture::HideTargetsBut(int keep)
{
    for (int i = 0; i < rules::TargetCount; ++i)
        game.Picture1(i).Visible(i == keep);
}
