#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/Design.h"
#include "toolkit/Face.h"
#include "toolkit/SystemFolders.h"

namespace tk {
class Application;
}

namespace tk::headless {

// Thrown out of a modal wait when the script driving the program has no more
// input: nothing is left to close the window.
struct ScriptEnded {};

// The headless face: no display, time let pass only by the caller
// (Application::Advance), windows with a fixed frame (the game window's may
// be given at its start), and every message box, sound and error recorded
// for the caller. Message boxes are acknowledged at once.
class HeadlessFace : public Face {
public:
    explicit HeadlessFace(std::string applicationFolder, std::string userDataFolder = tk::UserDataFolder());

    void Attach(Application& app) { app_ = &app; }
    // The frame the main window is created with, in place of the fixed one;
    // given before the program starts.
    void StartFrame(Single width, Single height);

    // Runs one step of the script while a modal window waits; returns false
    // when the script has ended.
    std::function<bool()> Pump;

    // What the program did, reported as it happens.
    std::function<void(const std::string& path)> OnSound;
    std::function<void(const MessageBoxRequest&)> OnMessageBox;
    std::function<void(const RuntimeError&)> OnRuntimeError;
    std::function<void()> OnEnded;

    // Face
    std::string ApplicationFolder() const override { return folder_; }
    std::string UserDataFolder() const override { return userDataFolder_; }
    void FormLoaded(Form& form) override;
    void FormShown(Form& form) override;
    void FormUnloaded(Form&) override {}
    void RunModal(Form& form) override;
    void MessageBox(const MessageBoxRequest& request) override;
    void PlaySound(const std::string& path) override;
    // Waits in real time: what a handler waits for (another game's hold on
    // the score file) runs on the real clock, and the script does not move
    // on meanwhile.
    void Pause(std::chrono::milliseconds time) override;
    // Nothing shows.
    bool ShowsWindows() const override { return false; }
    void Sync(Form&, const std::vector<ControlChange>&) override {}
    // Time passes only when the caller says.
    void NextDueChanged() override {}
    void ProgramEnded() override;
    void ReportRuntimeError(const RuntimeError& error) override;
    Single TextWidth(const Font& font, const std::string& text) override;

private:
    std::string folder_;
    std::string userDataFolder_;
    Application* app_ = nullptr;
    Single startFrameWidth_ = StandardFrameWidth;
    Single startFrameHeight_ = StandardFrameHeight;
};

}  // namespace tk::headless
