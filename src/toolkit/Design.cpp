/*
 * Copies a window design's stored values onto live controls: Place sets the rectangle, and each
 * Apply sets a control's look and tab order from its design record.
 */
#include "toolkit/Design.h"

#include "toolkit/CommandButton.h"
#include "toolkit/Control.h"

namespace tk {

void Place(Control& control, const Rect& bounds)
{
    // Each of these setters marks Place only when its value differs, so a control already at its
    // design rectangle records no change.
    control.Move(bounds.Left, bounds.Top);
    control.Width(bounds.Width);
    control.Height(bounds.Height);
}

void Apply(Label& label, const LabelDesign& design)
{
    Place(label, design.Bounds);
    label.BackColor(design.BackColor);
    label.ForeColor(design.ForeColor);
    label.Font(design.Font.ToFont());
    label.Alignment(design.Alignment);
    label.Caption(std::string(design.Caption));
    label.AutoSize(design.AutoSize);
    label.TabIndex = design.TabIndex;
}

void Apply(CommandButton& button, const ButtonDesign& design)
{
    Place(button, design.Bounds);
    button.Caption(std::string(design.Caption));
    button.Font(design.Font.ToFont());
    button.Visible(design.Visible);
    button.TabIndex = design.TabIndex;
}

}  // namespace tk
