#include "support/GameFixture.h"

#include "support/TempFolder.h"

GameFixture::GameFixture() : folder(MakeTempFolder()), host(folder.string())
{
    host.Attach(app);
    host.OnSound = [this](const std::string& path) { sounds.push_back(std::filesystem::path(path).filename()); };
    host.OnMessageBox = [this](const tk::MessageBoxRequest& box) { messageBoxes.push_back(box); };
    host.OnRuntimeError = [this](const tk::RuntimeError& error) { errors.push_back(error.Number()); };
    host.OnEnded = [this] { ended = true; };
    program.Start();
}

GameFixture::~GameFixture()
{
    std::filesystem::remove_all(folder);
}

void GameFixture::HideTargetsBut(int keep)
{
    for (int i = 0; i <= 10; ++i)
        game.Picture1(i).Visible(i == keep);
}
