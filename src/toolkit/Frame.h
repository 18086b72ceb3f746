/*
 * Declares a panel control whose caption, background and border setters each mark a Look change on
 * its window; its children come through Container::Add.
 */
#pragma once

#include <string>

#include "toolkit/Color.h"
#include "toolkit/Control.h"

namespace tk {

// A panel holding other controls; without a border its caption never shows.
class Frame : public Container {
public:
    Frame(std::string name, int index = -1) : Container(ControlKind::Frame, std::move(name), index) {}

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value)
    {
        caption_ = std::move(value);
        Changed(Change::Look);
    }
    OleColor BackColor() const { return backColor_; }
    void BackColor(OleColor value)
    {
        backColor_ = value;
        Changed(Change::Look);
    }
    bool Border() const { return border_; }
    void Border(bool value)
    {
        border_ = value;
        Changed(Change::Look);
    }

private:
    std::string caption_;
    // Starts on the system button-face colour, the same default a new window has.
    OleColor backColor_ = vbButtonFace;
    bool border_ = true;
};

}  // namespace tk
