#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Numeric.h"

namespace tk {

class Container;
class Control;
class Form;

// What a control is; the faces switch on it to show each kind.
enum class ControlKind : std::uint8_t {
    Form,
    Frame,
    Label,
    Shape,
    Image,
    PictureBox,
    UserControl,
    CommandButton,
    TextBox,
    Timer,
};

// What of a control changed, a set of these: its rectangle; what it looks
// like; whether it shows or where it stands among its siblings; whether and
// how often it ticks.
enum class Change : std::uint8_t { None = 0, Place = 1, Look = 2, Order = 4 };

constexpr Change operator|(Change a, Change b)
{
    return static_cast<Change>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool Has(Change set, Change what)
{
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(what)) != 0;
}

struct ControlChange {
    Control* control;
    Change what;
};

// Every control of a window: a rectangle in twips (32-bit floats) relative to
// its parent's client area, with visibility and a place in the parent's
// stacking order. A control marks what of it changed on its window, which
// the Application hands to the face at the next sync.
class Control {
public:
    Control(ControlKind kind, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind Kind() const { return kind_; }
    // A window or a panel: a control that holds others.
    bool Holds() const { return kind_ == ControlKind::Form || kind_ == ControlKind::Frame; }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }

    Single Left() const { return left_; }
    Single Top() const { return top_; }
    Single Width() const { return width_; }
    Single Height() const { return height_; }
    bool Visible() const { return visible_; }
    void Left(Single value);
    void Top(Single value);
    virtual void Width(Single value);
    virtual void Height(Single value);
    void Visible(bool value);
    // New Left and Top in one operation.
    void Move(Single left, Single top);
    // 0 brings the control in front of its siblings, 1 sends it to the back.
    void ZOrder(int position = 0);

    int TabIndex = -1;

    Container* Parent() const { return parent_; }
    // The window the control stands on, itself for a window; null while it
    // stands on none.
    Form* OwnerForm() const { return form_; }
    // Visible and inside visible parents all the way up to the window.
    bool Showing() const;
    // Windowed controls stack above the light ones (labels, shapes, images),
    // which are drawn on their parent's own surface.
    bool Windowed() const;
    // Its window has been loaded and the face that shows it is ready; runs
    // before the window's load handler.
    virtual void WindowLoaded() {}

protected:
    void SetSizeDirect(Single width, Single height);
    // Marks `what` changed on the control's window, if it is loaded.
    void Changed(Change what);

private:
    friend class Container;
    friend class Form;
    ControlKind kind_;
    std::string name_;
    int index_;
    Single left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    // Marked on the window since its last sync.
    Change pending_ = Change::None;
    Container* parent_ = nullptr;
    // Kept as controls are added, for every change asks for it.
    Form* form_ = nullptr;
};

// A control that holds others (the window itself, a panel). Children are kept
// front to back: the first one is drawn last, on top.
class Container : public Control {
public:
    using Control::Control;

    // Adds a child behind those already there, as a window design stores its
    // controls from the front one to the back one.
    void Add(Control& child);
    const std::vector<Control*>& Children() const { return children_; }

private:
    friend class Control;
    // The control and everything it holds stand on `form`.
    static void Place(Control& control, Form* form);
    std::vector<Control*> children_;
};

}  // namespace tk
