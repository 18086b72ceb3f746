#include "toolkit/PictureBox.h"

#include "toolkit/Units.h"

namespace tk {

void PictureBox::Picture(tk::Picture picture)
{
    picture_ = std::move(picture);
    if (AutoSize && picture_)
        SetSizeDirect(picture_.WidthPixels() * TwipsPerPixel, picture_.HeightPixels() * TwipsPerPixel);
}

}  // namespace tk
