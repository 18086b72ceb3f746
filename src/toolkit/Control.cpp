#include "toolkit/Control.h"

#include <algorithm>

#include "toolkit/Form.h"

namespace tk {

Control::Control(std::string name, int index) : name_(std::move(name)), index_(index) {}

Control::~Control() = default;

void Control::Left(Single value) { left_ = value; }
void Control::Top(Single value) { top_ = value; }
void Control::Width(Single value) { width_ = value; }
void Control::Height(Single value) { height_ = value; }
void Control::Visible(bool value) { visible_ = value; }

void Control::Move(Single left, Single top)
{
    left_ = left;
    top_ = top;
}

void Control::SetSizeDirect(Single width, Single height)
{
    width_ = width;
    height_ = height;
}

void Control::ZOrder(int position)
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    if (position == 0)
        siblings.insert(siblings.begin(), this);
    else
        siblings.push_back(this);
}

Form* Control::OwnerForm() const
{
    const Control* c = this;
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<Form*>(const_cast<Control*>(c));
}

bool Control::Showing() const
{
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_)
            return false;
    }
    return true;
}

void Container::Add(Control& child)
{
    child.parent_ = this;
    children_.push_back(&child);
}

}  // namespace tk
