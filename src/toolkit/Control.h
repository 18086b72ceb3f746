#pragma once

#include <string>
#include <vector>

#include "toolkit/Numeric.h"

namespace tk {

class Container;
class Form;

// Every control of a window: a rectangle in twips (32-bit floats) relative to
// its parent's client area, with visibility and a place in the parent's
// stacking order.
class Control {
public:
    Control(std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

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
    Form* OwnerForm() const;
    // Visible and inside visible parents all the way up to the window.
    bool Showing() const;
    // Windowed controls stack above the light ones (labels, shapes, images),
    // which are drawn on their parent's own surface.
    virtual bool Windowed() const { return true; }
    // Its window has been loaded and the face that shows it is ready; runs
    // before the window's load handler.
    virtual void WindowLoaded() {}

protected:
    void SetSizeDirect(Single width, Single height);

private:
    friend class Container;
    std::string name_;
    int index_;
    Single left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    Container* parent_ = nullptr;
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
    std::vector<Control*> children_;
};

}  // namespace tk
