#pragma once

#include <functional>
#include <string>

#include "toolkit/Control.h"
#include "toolkit/Font.h"

namespace tk {

// A push button. An ampersand in the caption marks its access key.
class CommandButton : public Control {
public:
    using Control::Control;

    std::string Caption;
    tk::Font Font;
    bool Enabled = true;
    // Pressed by Enter anywhere in its window; none of the game's buttons is.
    bool Default = false;

    std::function<void()> Click;
};

}  // namespace tk
