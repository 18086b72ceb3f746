#pragma once

#include "toolkit/Control.h"
#include "toolkit/Picture.h"

namespace tk {

// A picture drawn unscaled on its parent's surface; with no picture it draws
// nothing.
class Image : public Control {
public:
    using Control::Control;

    tk::Picture Picture;

    bool Windowed() const override { return false; }
};

}  // namespace tk
