#pragma once

#include <string>

#include "toolkit/Color.h"
#include "toolkit/Control.h"

namespace tk {

// A panel holding other controls; without a border its caption never shows.
class Frame : public Container {
public:
    using Container::Container;

    std::string Caption;
    OleColor BackColor = vbButtonFace;
    bool Border = true;
};

}  // namespace tk
