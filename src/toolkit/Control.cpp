/*
 * Implements the setters and tree bookkeeping shared by every control. Each position, size and
 * visibility setter returns early when nothing changes; otherwise it stores the value and marks
 * the change through Changed, which does nothing while the control stands on no window.
 * Container::Add links a child into its parent's list and passes the window pointer down its whole
 * subtree, so the controls of a panel built before it joined a window are reached too.
 */
#include "toolkit/Control.h"

#include <algorithm>

#include "toolkit/Form.h"

namespace tk {

Control::Control(ControlKind kind, std::string name, int index) : kind_(kind), name_(std::move(name)), index_(index) {}

Control::~Control() = default;

void Control::Left(Single value)
{
    if (left_ == value)
        return;
    left_ = value;
    Changed(Change::Place);
}

void Control::Top(Single value)
{
    if (top_ == value)
        return;
    top_ = value;
    Changed(Change::Place);
}

void Control::Width(Single value)
{
    if (width_ == value)
        return;
    width_ = value;
    Changed(Change::Place);
}

void Control::Height(Single value)
{
    if (height_ == value)
        return;
    height_ = value;
    Changed(Change::Place);
}

void Control::Visible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    Changed(Change::Order);
}

void Control::Move(Single left, Single top)
{
    if (left_ == left && top_ == top)
        return;
    left_ = left;
    top_ = top;
    Changed(Change::Place);
}

void Control::SetSizeDirect(Single width, Single height)
{
    if (width_ == width && height_ == height)
        return;
    width_ = width;
    height_ = height;
    Changed(Change::Place);
}

void Control::ZOrder(int position)
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    // Any position other than 0 sends the control to the back, the end of the list.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    if (position == 0)
        siblings.insert(siblings.begin(), this);
    else
        siblings.push_back(this);
    Changed(Change::Order);
}

void Control::Changed(Change what)
{
    if (form_)
        form_->Note(*this, what);
}

bool Control::Showing() const
{
    // The climb ends at the window, whose own visible_ counts; a Form starts hidden, so nothing
    // shows before its window does.
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_)
            return false;
    }
    return true;
}

bool Control::Windowed() const
{
    switch (kind_) {
    case ControlKind::Label:
    case ControlKind::Shape:
    case ControlKind::Image: return false;
    default: return true;
    }
}

void Container::Add(Control& child)
{
    child.parent_ = this;
    children_.push_back(&child);
    // The Order mark goes on the parent, since its list of children changed.
    Place(child, form_);
    Changed(Change::Order);
}

void Container::Place(Control& control, Form* form)
{
    control.form_ = form;
    if (control.Holds()) {
        for (Control* child : static_cast<Container&>(control).children_)
            Place(*child, form);
    }
}

}  // namespace tk
