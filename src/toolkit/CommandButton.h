#pragma once

#include <functional>
#include <string>

#include "toolkit/Control.h"
#include "toolkit/Font.h"

namespace tk {

// A push button. An ampersand in the caption marks its access key.
class CommandButton : public Control {
public:
    CommandButton(std::string name, int index = -1) : Control(ControlKind::CommandButton, std::move(name), index) {}

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value)
    {
        caption_ = std::move(value);
        Changed(Change::Look);
    }
    const tk::Font& Font() const { return font_; }
    void Font(tk::Font value)
    {
        font_ = std::move(value);
        Changed(Change::Look);
    }
    bool Enabled() const { return enabled_; }
    void Enabled(bool value)
    {
        enabled_ = value;
        Changed(Change::Look);
    }

    // Pressed by Enter anywhere in its window; none of the game's buttons is.
    bool Default = false;

    std::function<void()> Click;

private:
    std::string caption_;
    tk::Font font_;
    bool enabled_ = true;
};

}  // namespace tk
