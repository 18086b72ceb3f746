#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QLabel;
class QMainWindow;
class QWindow;
class PlayerSettings;

namespace tk {
class Application;
}
namespace tk::qt {
class QtFace;
}

// What the player asks of the program rather than of the game: pause, sound
// and full screen. Each is a checked item the program adds to the end of
// the game window's Control menu and a key (P, M, F11; a pad's Start is P).
// They stay outside the game: its handlers never see these keys, so a
// recording holds no trace of them.
//
// Paused, the game's clock stands still (no frame step, no timer), the
// field stays drawn with "Paused — press P" over it, and the game's keys,
// clicks, pointer and menus wait; the program pauses by itself when its
// windows lose the focus during play, and only the player resumes. Muted,
// no sound is asked of the sound server; the choice is kept for the next
// start. Full screen is a resize the game's own handler places everything
// for; leaving it gives the window back its size and place.
class PlayControls : public QObject {
public:
    PlayControls(tk::Application& app, tk::qt::QtFace& face, PlayerSettings& settings);
    ~PlayControls() override;
    PlayControls(const PlayControls&) = delete;
    PlayControls& operator=(const PlayControls&) = delete;

    // Once the game window is open: its menu items, its keys, and the watch
    // on the focus.
    void Attach(QMainWindow& window);

    bool Paused() const { return paused_; }
    void Pause(bool paused);
    void SoundOn(bool on);
    void FullScreen(bool full);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the game is being played: its window takes input, no message
    // box is up and the game's clock has something to run.
    bool Playing() const;
    // A key of ours on the game window: handled, and no one else sees it.
    bool TakeKey(int key, bool autoRepeat);
    void PlaceNotice();
    void ShowChecks();

    tk::Application& app_;
    tk::qt::QtFace& face_;
    PlayerSettings& settings_;
    QPointer<QMainWindow> window_;
    QPointer<QWindow> windowHandle_;
    QAction* pause_ = nullptr;
    QAction* sound_ = nullptr;
    QAction* fullScreen_ = nullptr;
    QLabel* notice_ = nullptr;
    bool paused_ = false;
    // The game's menu items greyed out while paused.
    std::vector<QPointer<QAction>> heldItems_;
};
