/*
 * Setters store the value and mark the box's look changed; a picture given under AutoSize also
 * resizes the box.
 */
#include "toolkit/PictureBox.h"

#include "toolkit/Units.h"

namespace tk {

void PictureBox::Picture(tk::Picture picture)
{
    picture_ = std::move(picture);
    Changed(Change::Look);
    // An empty picture leaves the size as it was; a 32 × 20 picture gives 480 × 300 twips.
    if (AutoSize && picture_)
        SetSizeDirect(picture_.WidthPixels() * TwipsPerPixel, picture_.HeightPixels() * TwipsPerPixel);
}

void PictureBox::Border(bool value)
{
    border_ = value;
    Changed(Change::Look);
}

void PictureBox::BackColor(OleColor value)
{
    backColor_ = value;
    Changed(Change::Look);
}

}  // namespace tk
