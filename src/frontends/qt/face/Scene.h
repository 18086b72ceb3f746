#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Font.h"
#include "toolkit/Picture.h"
#include "toolkit/UserControl.h"

namespace tk {
class Form;
}  // namespace tk

namespace tk::qt {

// Everything a drawn control's pixels depend on besides its rectangle. Each
// kind of control fills in the fields it draws with and leaves the others at
// their defaults; a custom control (a sprite) is its surface. Holding the
// pictures keeps their identity from being reused while they are compared.
struct ControlLook {
    tk::Picture picture;
    UserControlSurface surface;
    std::string text;
    tk::Font font;
    OleColor fore = 0;
    OleColor back = 0;
    int lineWidth = 0;
    int alignment = 0;
    bool opaque = false;
    bool border = false;
    bool autoSize = false;
    bool operator==(const ControlLook&) const = default;
};

// One control as the client area shows it.
struct DrawnControl {
    const Control* control = nullptr;
    ControlKind kind = ControlKind::Shape;
    // Where its parent has its top-left corner, and the part of the client
    // area its parent leaves showing, in pixels.
    QPoint origin;
    QRect clip;
    // Where it stands on the client area.
    QRect rect;
    // The only pixels it paints: its rectangle cut to the panels it stands
    // in and to the client area.
    QRect area;
    ControlLook look;
    // Changes whenever its look or its size may have: what is drawn from
    // them is made again only then.
    std::uint64_t revision = 0;
    bool operator==(const DrawnControl& other) const
    {
        return control == other.control && kind == other.kind && rect == other.rect && area == other.area &&
               look == other.look;
    }
};

// What a window's client area shows: its size and back colour, and every
// control drawn on it (buttons and text boxes are real widgets of their
// own) in the order they are painted, back to front: each container's light
// controls (labels, shapes, images) below its windowed ones, a panel's
// children right after the panel. Two scenes tell which pixels differ
// without painting either.
struct Scene {
    bool attached = false;
    QSize size;
    OleColor backColor = 0;
    std::vector<DrawnControl> controls;

    // The scene of `form` on a client area of `size` pixels; the storage of
    // the controls is reused.
    void Take(const Form& form, QSize size);
    // A client area whose window is gone.
    void Clear();
    // Whether the changes can be taken control by control: none of them
    // changes which controls show or in what order, where a panel stands
    // or the window's own look.
    static bool TakesInPlace(const std::vector<ControlChange>& changes);
    // Re-places and re-describes only the controls that changed, and
    // returns the pixels that may look different since.
    QRegion Update(const std::vector<ControlChange>& changes);
};

// The pixels in which `after` may look different from `before`: the old and
// new areas of every control that appeared, went, moved, changed its look or
// its place in the stacking order; the whole client area when its size or
// back colour changed.
QRegion Changes(const Scene& before, const Scene& after);

}  // namespace tk::qt
