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
class Form : public Container {
public:
    Form(Application& app, std::string name);
    ~Form() override;

    Application& App() const { return app_; }

    std::string Caption;
    OleColor BackColor = vbButtonFace;
    tk::MousePointer MousePointer = tk::MousePointer::Default;
    Picture MouseIcon;
    Picture Icon;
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
    std::vector<Timer*> Timers;

    bool Loaded() const { return loaded_; }

    // Called by the face that shows the window.
    void SetClientSize(Single width, Single height);
    void SetFrameSize(Single width, Single height);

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
    // Design: the client size the window opens with.
    void DesignClientSize(Single width, Single height);

private:
    friend class Application;
    void UpdateOuterSize();

    Application& app_;
    Single clientWidth_ = 0, clientHeight_ = 0;
    Single frameWidth_ = 0, frameHeight_ = 0;
    bool loaded_ = false;
};

}  // namespace tk
