#pragma once

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Picture.h"

namespace tk {

// A windowed picture holder. With AutoSize it takes the size of each picture
// it is given, keeping its top-left corner.
class PictureBox : public Control {
public:
    PictureBox(std::string name, int index = -1) : Control(ControlKind::PictureBox, std::move(name), index) {}

    const tk::Picture& Picture() const { return picture_; }
    void Picture(tk::Picture picture);
    bool Border() const { return border_; }
    void Border(bool value);
    OleColor BackColor() const { return backColor_; }
    void BackColor(OleColor value);

    // Read when a picture is given.
    bool AutoSize = false;

private:
    tk::Picture picture_;
    bool border_ = true;
    OleColor backColor_ = vbButtonFace;
};

}  // namespace tk
