#pragma once

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Picture.h"

namespace tk {

// A windowed picture holder. With AutoSize it takes the size of each picture
// it is given, keeping its top-left corner.
class PictureBox : public Control {
public:
    using Control::Control;

    const tk::Picture& Picture() const { return picture_; }
    void Picture(tk::Picture picture);

    bool AutoSize = false;
    bool Border = true;
    OleColor BackColor = vbButtonFace;

private:
    tk::Picture picture_;
};

}  // namespace tk
