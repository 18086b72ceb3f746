#include "toolkit/Form.h"

#include "toolkit/Application.h"

namespace tk {

Form::Form(Application& app, std::string name) : Container(std::move(name)), app_(app)
{
    Visible(false);
}

Form::~Form()
{
    app_.Forget(*this);
}

void Form::DesignClientSize(Single width, Single height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    UpdateOuterSize();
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

namespace {
void Collect(const Container& parent, std::vector<Control*>& out)
{
    for (Control* child : parent.Children()) {
        out.push_back(child);
        if (auto* inner = dynamic_cast<Container*>(child))
            Collect(*inner, out);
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
