#include "toolkit/Label.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace tk {

void Label::Caption(std::string text)
{
    caption_ = std::move(text);
    FitCaption();
}

void Label::FitCaption()
{
    if (!AutoSize)
        return;
    if (Form* form = OwnerForm(); form && form->Loaded())
        Width(form->App().Host().TextWidth(Font, caption_));
}

}  // namespace tk
