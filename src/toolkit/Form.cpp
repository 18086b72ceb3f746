#include "toolkit/Form.h"

#include <algorithm>

#include "toolkit/Application.h"

namespace tk {

Form::Form(Application& app, std::string name) : Container(ControlKind::Form, std::move(name)), app_(app)
{
    Visible(false);
}

Form::~Form()
{
    app_.Forget(*this);
}

void Form::Caption(std::string value)
{
    caption_ = std::move(value);
    Changed(Change::Look);
}

void Form::BackColor(OleColor value)
{
    backColor_ = value;
    Changed(Change::Look);
}

void Form::MousePointer(tk::MousePointer value)
{
    mousePointer_ = value;
    Changed(Change::Look);
}

void Form::MouseIcon(Picture value)
{
    mouseIcon_ = std::move(value);
    Changed(Change::Look);
}

void Form::Icon(Picture value)
{
    icon_ = std::move(value);
    Changed(Change::Look);
}

void Form::SetClientSize(Single width, Single height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    UpdateOuterSize();
}

void Form::SetFrameSize(Single width, Single height)
{
    frameWidth_ = width;
    frameHeight_ = height;
    UpdateOuterSize();
}

void Form::UpdateOuterSize()
{
    SetSizeDirect(clientWidth_ + frameWidth_, clientHeight_ + frameHeight_);
}

void Form::Width(Single value)
{
    clientWidth_ = value - frameWidth_;
    UpdateOuterSize();
}

void Form::Height(Single value)
{
    clientHeight_ = value - frameHeight_;
    UpdateOuterSize();
}

// A timer's last change comes last, so the face schedules timers in the
// order the program last changed them.
void Form::Note(Control& control, Change what)
{
    if (!loaded_)
        return;
    if (control.pending_ == Change::None) {
        changes_.push_back({&control, what});
    } else {
        auto found = std::find_if(changes_.begin(), changes_.end(),
                                  [&](const ControlChange& change) { return change.control == &control; });
        found->what = found->what | what;
        if (Has(what, Change::Timer))
            std::rotate(found, found + 1, changes_.end());
    }
    control.pending_ = control.pending_ | what;
}

std::vector<ControlChange> Form::TakeChanges()
{
    if (changes_.empty())
        return {};
    std::vector<ControlChange> taken = std::move(changes_);
    changes_ = {};
    changes_.reserve(taken.size());
    for (const ControlChange& change : taken)
        change.control->pending_ = Change::None;
    return taken;
}

namespace {
void Collect(const Container& parent, std::vector<Control*>& out)
{
    for (Control* child : parent.Children()) {
        out.push_back(child);
        if (child->Holds())
            Collect(static_cast<const Container&>(*child), out);
    }
}
}  // namespace

std::vector<Control*> Form::AllControls() const
{
    std::vector<Control*> all;
    Collect(*this, all);
    return all;
}

}  // namespace tk
