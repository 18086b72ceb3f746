/*
 * Label setters store the value and mark Look. Those that alter the caption's one-line width
 * (caption, font, AutoSize) then call FitCaption, which resizes an AutoSize label through the
 * Application's TextWidth.
 */
#include "toolkit/Label.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace tk {

void Label::Caption(std::string text)
{
    caption_ = std::move(text);
    Changed(Change::Look);
    FitCaption();
}

void Label::ForeColor(OleColor value)
{
    if (foreColor_ == value)
        return;
    foreColor_ = value;
    Changed(Change::Look);
}

void Label::BackColor(OleColor value)
{
    backColor_ = value;
    Changed(Change::Look);
}

void Label::Opaque(bool value)
{
    opaque_ = value;
    Changed(Change::Look);
}

void Label::Font(tk::Font value)
{
    font_ = std::move(value);
    Changed(Change::Look);
    FitCaption();
}

void Label::Alignment(tk::Alignment value)
{
    alignment_ = value;
    Changed(Change::Look);
}

void Label::AutoSize(bool value)
{
    autoSize_ = value;
    Changed(Change::Look);
    FitCaption();
}

void Label::FitCaption()
{
    if (!autoSize_)
        return;
    // Before the window loads there is nothing to measure with; WindowLoaded runs FitCaption again
    // then.
    if (Form* form = OwnerForm(); form && form->Loaded())
        Width(form->App().TextWidth(font_, caption_));
}

}  // namespace tk
