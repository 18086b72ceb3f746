#pragma once

#include "toolkit/Control.h"
#include "toolkit/Picture.h"

namespace tk {

// A picture drawn unscaled on its parent's surface; with no picture it draws
// nothing.
class Image : public Control {
public:
    Image(std::string name, int index = -1) : Control(ControlKind::Image, std::move(name), index) {}

    const tk::Picture& Picture() const { return picture_; }
    void Picture(tk::Picture value)
    {
        picture_ = std::move(value);
        Changed(Change::Look);
    }

private:
    tk::Picture picture_;
};

}  // namespace tk
