/*
 * Holds the look of a rectangle outline: its border width and colour, and whether and in what
 * colour its inside is filled. Every setter goes through the private Set, which stores the value
 * and marks the control's look changed even when the value is the same.
 */
#pragma once

#include "toolkit/Color.h"
#include "toolkit/Control.h"

namespace tk {

// A rectangle outline drawn on its parent's surface.
class Shape : public Control {
public:
    Shape(std::string name, int index = -1) : Control(ControlKind::Shape, std::move(name), index) {}

    // Pixels, drawn inside the rectangle.
    int BorderWidth() const { return borderWidth_; }
    void BorderWidth(int value) { Set(borderWidth_, value); }
    OleColor BorderColor() const { return borderColor_; }
    void BorderColor(OleColor value) { Set(borderColor_, value); }
    bool BackOpaque() const { return backOpaque_; }
    void BackOpaque(bool value) { Set(backOpaque_, value); }
    OleColor BackColor() const { return backColor_; }
    void BackColor(OleColor value) { Set(backColor_, value); }

private:
    template <class T>
    void Set(T& field, T value)
    {
        field = value;
        Changed(Change::Look);
    }

    int borderWidth_ = 1;
    OleColor borderColor_ = vbWindowText;
    bool backOpaque_ = false;
    OleColor backColor_ = vbWindowBackground;
};

}  // namespace tk
