#pragma once

#include <string>
#include <vector>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Menu.h"
#include "toolkit/Picture.h"

namespace tk {

class Application;
class Timer;

enum class MousePointer { Default = 0, Custom = 99 };
enum class StartUpPosition { WindowsDefault, CenterOwner };

// A top-level window. Its Left/Top/Width/Height are the outer rectangle
// (frame, title bar and menu bar included); ScaleWidth and ScaleHeight are
// the client area in which its controls stand. Each window of the program
// derives from it and overrides the handlers it needs.
//
// While it is loaded, the window collects what of its controls (itself
// included) changed until the Application next syncs it with its face.
class Form : public Container {
public:
    Form(Application& app, std::string name);
    ~Form() override;

    Application& App() const { return app_; }

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    OleColor BackColor() const { return backColor_; }
    void BackColor(OleColor value);
    tk::MousePointer MousePointer() const { return mousePointer_; }
    void MousePointer(tk::MousePointer value);
    const Picture& MouseIcon() const { return mouseIcon_; }
    void MouseIcon(Picture value);
    const Picture& Icon() const { return icon_; }
    void Icon(Picture value);

    // Settings read when they take effect.
    bool KeyPreview = false;
    // A sizable window has a resizable frame with minimise and maximise
    // buttons; a fixed one keeps its design size.
    bool Sizable = true;
    tk::StartUpPosition StartUpPosition = tk::StartUpPosition::WindowsDefault;

    // Client area, twips. Width and Height of the outer rectangle are the
    // client size plus the frame, which the face that shows the window
    // reports.
    Single ScaleWidth() const { return clientWidth_; }
    Single ScaleHeight() const { return clientHeight_; }
    Single FrameWidth() const { return frameWidth_; }
    Single FrameHeight() const { return frameHeight_; }
    void Width(Single value) override;
    void Height(Single value) override;
    using Control::Height;
    using Control::Width;

    std::vector<Menu*> Menus;

    bool Loaded() const { return loaded_; }

    // Handlers; the defaults do nothing.
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_Click() {}
    virtual void Form_MouseMove(int Button, int Shift, Single X, Single Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }

    // Every control of the window, front to back, panels' children after
    // their panel.
    std::vector<Control*> AllControls() const;

protected:
    // The client size: the design's, then each one the face reports.
    void SetClientSize(Single width, Single height);

private:
    friend class Application;
    friend class Control;
    friend class Timer;
    void SetFrameSize(Single width, Single height);
    void UpdateOuterSize();
    // Records that `what` of `control` changed, while the window is loaded
    // and its face shows it.
    void Note(Control& control, Change what)
    {
        if (loaded_ && notes_)
            Record(control, what);
    }
    void Record(Control& control, Change what);
    // A timer of the window started, stopped or took a new interval.
    void TimerChanged(Timer& timer);
    // What changed since the last call, each control once with everything
    // that changed.
    std::vector<ControlChange> TakeChanges();
    // A list TakeChanges gave, done with.
    void GiveBack(std::vector<ControlChange> changes);

    Application& app_;
    std::string caption_;
    OleColor backColor_ = vbButtonFace;
    tk::MousePointer mousePointer_ = tk::MousePointer::Default;
    Picture mouseIcon_;
    Picture icon_;
    Single clientWidth_ = 0, clientHeight_ = 0;
    Single frameWidth_ = 0, frameHeight_ = 0;
    bool loaded_ = false;
    // Whether the face shows the window, so that its changes are noted.
    const bool notes_;
    std::vector<ControlChange> changes_;
    std::vector<ControlChange> spare_;
};

}  // namespace tk
