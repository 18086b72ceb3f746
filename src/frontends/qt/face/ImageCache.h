#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <unordered_map>

#include "frontends/qt/face/Scene.h"
#include "toolkit/Color.h"
#include "toolkit/Numeric.h"
#include "toolkit/Picture.h"

namespace tk {
class Control;
}  // namespace tk

namespace tk::qt {

// The QImages a window draws, kept per control and converted again only when
// what the control shows has changed: every frame step repaints the window,
// but a sprite's look changes far more rarely than its place, and a label's
// caption far more rarely than the sprites pass over it.
class ImageCache {
public:
    // Each is looked up by the drawn control's revision first; only a new
    // revision has its look compared, and only a new look is drawn again.

    // The picture a picture holder (image, picture box) shows.
    const QImage& Picture(const DrawnControl& holder);
    // A custom control's composite: its surface cut out by its mask, on its
    // rectangle.
    const QImage& Sprite(const DrawnControl& sprite);
    // A label's caption on its back colour (or on nothing when it is
    // transparent), its size in pixels at the screen's `pixelRatio`: text
    // laid out once, then only copied.
    const QImage& Label(const DrawnControl& label, qreal pixelRatio);

private:
    struct Converted {
        std::uint64_t revision = 0;
        tk::Picture source;
        QImage image;
    };
    // A composite and what it was made from; holding the pictures keeps
    // their identity from being reused while they are compared.
    struct Composite {
        std::uint64_t revision = 0;
        UserControlSurface surface;
        QSize size;
        QImage image;
    };
    // A label's rendering and what it was made from.
    struct Rendered {
        std::uint64_t revision = 0;
        ControlLook look;
        QSize size;
        qreal pixelRatio = 0;
        QImage image;
    };

    std::unordered_map<const Control*, Converted> pictures_;
    std::unordered_map<const Control*, Composite> sprites_;
    std::unordered_map<const Control*, Rendered> labels_;
};

}  // namespace tk::qt
