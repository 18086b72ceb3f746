#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "frontends/web/WebScene.h"
#include "toolkit/Face.h"

namespace tk {
class Application;
}

namespace tk::web {

// The browser face: the windows drawn by the page on canvases, their
// buttons, text boxes and menus as the page's own elements, sound through
// Web Audio. The page queues each input the player gives; the face runs
// them one at a time on the game's own stack at the next animation frame,
// then moves the virtual clock on to the page's time, so timers fire 100
// times a second whatever the display's refresh. A modal window, a message
// box or a pause waits for the page's next frame (asyncify) and goes on
// taking the queued input meanwhile, as a nested event loop would.
class WebFace : public Face {
public:
    // The page's frame around a window's client area: the main window has
    // the page's 20-pixel menu bar above it (the browser shows its title),
    // the others a 23-pixel title bar; no border.
    static constexpr Single MenuBarHeight = 300;
    static constexpr Single TitleBarHeight = 345;

    explicit WebFace(std::string applicationFolder);

    void Attach(Application& app) { app_ = &app; }
    // The frame the main window is created with, in place of the page's;
    // given before the program starts (a recording's first `frame`).
    void StartFrame(Single width, Single height)
    {
        startFrameWidth_ = width;
        startFrameHeight_ = height;
    }

    // Runs one queued input, a script line (`keydown 37`, `button CmdSave`).
    std::function<void(const std::string& line)> Deliver;

    // Moves the clock on to `target` instead of the face, while a script is
    // played: its commands run at their own times on the way.
    std::function<void(std::int64_t target)> Drive;
    // The virtual time the page's clock has reached.
    std::int64_t Target() const { return target_; }
    // Moves the virtual clock on to `target`, firing the timers due.
    void AdvanceTo(std::int64_t target);
    // The modal window the game waits in has closed: the input after it is
    // for the handler that showed it, once it goes on.
    bool ModalClosed() const;
    // Virtual milliseconds per real one (a script played faster).
    void Speed(double factor)
    {
        speed_ = factor;
        based_ = false;
    }

    // Holds the game still while the player has paused it, if it is being
    // played (no modal window or wait, a timer to run); whether it is held
    // now. Held, the clock stands still and only the queued input runs (the
    // page queues nothing then but the window's size); released, the clock
    // goes on from where it stood.
    bool Hold(bool held);

    void Enqueue(std::string line) { queue_.push_back(std::move(line)); }
    // An animation frame of the page at `now` milliseconds: the queued
    // input, then the clock. Nothing when a wait of the game takes frames
    // itself.
    void Frame(double now);

    // Face
    std::string ApplicationFolder() const override { return folder_; }
    std::string UserDataFolder() const override { return {}; }
    void FormLoaded(Form& form) override;
    void FormShown(Form& form) override;
    void FormUnloaded(Form& form) override;
    void RunModal(Form& form) override;
    void MessageBox(const MessageBoxRequest& request) override;
    void PlaySound(const std::string& path) override;
    void Pause(std::chrono::milliseconds time) override;
    bool ShowsWindows() const override { return true; }
    void Sync(Form& form, const std::vector<ControlChange>& changes) override;
    // Time is moved on at every animation frame anyway.
    void NextDueChanged() override {}
    void ProgramEnded() override;
    void ReportRuntimeError(const RuntimeError& error) override;
    Single TextWidth(const Font& font, const std::string& text) override;

private:
    void Step(double now);
    void RunQueued();
    // Time stood still (a message box, a pause, a page in the background):
    // the clock goes on from where it is at the page's time `now`.
    void Rebase(double now);
    void Publish();

    std::string folder_;
    Application* app_ = nullptr;
    WebScene scene_;
    std::deque<std::string> queue_;
    std::vector<const Form*> shown_;
    // The modal windows being waited in, innermost last.
    std::vector<const Form*> modal_;
    bool changed_ = false;
    int waits_ = 0;
    double lastNow_ = 0;
    double realBase_ = 0;
    std::int64_t clockBase_ = 0;
    std::int64_t target_ = 0;
    Single startFrameWidth_ = 0;
    Single startFrameHeight_ = MenuBarHeight;
    double speed_ = 1;
    bool based_ = false;
    bool held_ = false;
};

}  // namespace tk::web
