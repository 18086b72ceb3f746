#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Picture.h"
#include "toolkit/PropertyBag.h"

namespace tk {

// The drawing surface a custom control is built on: everything its look
// depends on besides its size. With back style 1 the whole rectangle is
// painted, back colour first and picture over it. With back style 0 it is
// see-through except where its mask picture differs from the mask colour;
// there it shows its picture, or its back colour where the picture has no
// pixel of its own.
struct UserControlSurface {
    OleColor BackColor = vbButtonFace;
    bool Enabled = true;
    std::int16_t BackStyle = 0;  // 0 transparent, 1 opaque
    tk::Picture Picture;
    OleColor MaskColor = 0;
    tk::Picture MaskPicture;

    // What the surface shows on `width` × `height` pixels: 0xAARRGGBB,
    // alpha 0 where it is see-through.
    PixelImage Composite(int width, int height) const;
    // Whether the pixel (x, y) of the surface is not see-through.
    bool Solid(int x, int y) const;
    bool operator==(const UserControlSurface&) const = default;

private:
    std::uint32_t PixelAt(int x, int y) const;
};

// A custom control: a windowed control whose look is its surface. The part
// of it that is not see-through is the only part that takes the pointer.
class UserControl : public Control {
public:
    // A new surface is 540 × 450 twips.
    UserControl(std::string name, int index = -1);

    const UserControlSurface& Surface() const { return surface_; }

    // The host's persistence calls.
    virtual void InitProperties() {}
    virtual void ReadProperties(PropertyBag& PropBag) { (void)PropBag; }
    virtual void WriteProperties(PropertyBag& PropBag) { (void)PropBag; }

    // What the control shows, one pixel per 15 twips of its size: 0xAARRGGBB,
    // alpha 0 where it is see-through.
    PixelImage Composite() const;
    // Whether the pointer at (x, y) pixels from the top-left corner is taken
    // by the control.
    bool TakesPointerAt(int x, int y) const;

    // The host's view of the property-changed notification (a design editor
    // marks the design modified); nothing listens at run time.
    std::function<void(std::string_view)> OnPropertyChanged;

protected:
    // The surface to change: the control is marked changed.
    UserControlSurface& UserSurface();
    // Tells the host that the named property changed.
    void PropertyChanged(std::string_view propertyName);
    // Repaints the whole surface at once.
    void RefreshSurface();

private:
    UserControlSurface surface_;
};

}  // namespace tk
