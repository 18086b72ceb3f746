/*
 * Keeps a window's outer size as its client size plus the frame the face reports, and gathers the
 * changes its controls mark into a list with one entry per control, which the Application takes at
 * each sync. TakeChanges hands the list over and clears each control's pending mark. GiveBack
 * returns the emptied storage so the next round reuses it.
 */
#include "toolkit/Form.h"

#include <algorithm>

#include "toolkit/Application.h"

namespace tk {

Form::Form(Application& app, std::string name)
    : Container(ControlKind::Form, std::move(name)), app_(app), notes_(app.ShowsWindows())
{
    // A window stands on itself, so its own setters mark changes; Visible(false) starts it hidden,
    // and with loaded_ still false it notes nothing.
    form_ = this;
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
    // Setting the outer width keeps the frame and changes the client: with a 120-twip frame,
    // Width(4920) gives a ScaleWidth of 4800.
    clientWidth_ = value - frameWidth_;
    UpdateOuterSize();
}

void Form::Height(Single value)
{
    clientHeight_ = value - frameHeight_;
    UpdateOuterSize();
}

// A change already noted costs no search: a frame step moves some
// controls twice.
void Form::Record(Control& control, Change what)
{
    const Change pending = control.pending_;
    if (pending == Change::None) {
        changes_.push_back({&control, what});
    } else if ((pending | what) != pending) {
        // A set pending mark means the control already has an entry, so this find always succeeds;
        // only a new bit brings the search.
        std::find_if(changes_.begin(), changes_.end(), [&](const ControlChange& change) {
            return change.control == &control;
        })->what = pending | what;
    } else {
        return;
    }
    control.pending_ = pending | what;
}

void Form::TimerChanged(Timer& timer)
{
    if (loaded_)
        app_.TimerChanged(timer);
}

// The next changes go into the storage of a list given back, so a frame
// step allocates nothing.
std::vector<ControlChange> Form::TakeChanges()
{
    if (changes_.empty())
        return {};
    std::vector<ControlChange> taken;
    taken.swap(changes_);
    // changes_ takes the spare storage, either empty or a list given back earlier.
    changes_.swap(spare_);
    for (const ControlChange& change : taken)
        change.control->pending_ = Change::None;
    return taken;
}

void Form::GiveBack(std::vector<ControlChange> changes)
{
    if (changes.capacity() > spare_.capacity()) {
        changes.clear();
        spare_ = std::move(changes);
    }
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
