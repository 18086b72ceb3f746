/*
 * Builds a custom control's look pixel by pixel from its surface: Solid decides whether a pixel is
 * see-through, PixelAt picks the picture's pixel or the back colour, and Composite fills the whole
 * image. The control converts its size from twips to pixels for both compositing and pointer
 * tests, so they use the same grid. Changes made through UserSurface or RefreshSurface mark the
 * look changed, and RefreshSurface also repaints at once when the form is loaded.
 */
#include "toolkit/UserControl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Units.h"

namespace tk {

namespace {

std::uint32_t Opaque(OleColor color)
{
    const OleColor c = ResolveColor(color);
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
           static_cast<std::uint32_t>(BlueOf(c));
}

bool HasPixel(const Picture& picture, int x, int y)
{
    return picture && x < picture.WidthPixels() && y < picture.HeightPixels() && (picture.Pixels().at(x, y) >> 24) != 0;
}

int ToPixels(Single twips)
{
    // Rounds to the nearest pixel: 540 twips is 36 pixels, 7 twips is 0, and a negative size is 0.
    return std::max(0, static_cast<int>(std::lround(twips / TwipsPerPixel)));
}

}  // namespace

UserControl::UserControl(std::string name, int index) : Control(ControlKind::UserControl, std::move(name), index)
{
    SetSizeDirect(540, 450);
}

UserControlSurface& UserControl::UserSurface()
{
    // The look is marked changed before the caller edits, because the returned reference lets it
    // change any field.
    Changed(Change::Look);
    return surface_;
}

void UserControl::PropertyChanged(std::string_view propertyName)
{
    if (OnPropertyChanged)
        OnPropertyChanged(propertyName);
}

void UserControl::RefreshSurface()
{
    Changed(Change::Look);
    if (Form* form = OwnerForm(); form && form->Loaded())
        form->App().Refresh();
}

bool UserControl::TakesPointerAt(int x, int y) const
{
    return x >= 0 && y >= 0 && x < ToPixels(Width()) && y < ToPixels(Height()) && surface_.Solid(x, y);
}

PixelImage UserControl::Composite() const
{
    return surface_.Composite(ToPixels(Width()), ToPixels(Height()));
}

bool UserControlSurface::Solid(int x, int y) const
{
    if (BackStyle != 0)
        return true;
    if (!MaskPicture || x >= MaskPicture.WidthPixels() || y >= MaskPicture.HeightPixels())
        return false;
    const std::uint32_t maskPixel = MaskPicture.Pixels().at(x, y);
    // The mask pixel's own alpha is forced to 255 before it is compared with the opaque mask
    // colour.
    return (maskPixel >> 24) != 0 && (maskPixel | 0xFF000000u) != Opaque(MaskColor);
}

std::uint32_t UserControlSurface::PixelAt(int x, int y) const
{
    if (!Solid(x, y))
        return 0;
    if (HasPixel(Picture, x, y))
        return Picture.Pixels().at(x, y);
    return Opaque(BackColor);
}

PixelImage UserControlSurface::Composite(int width, int height) const
{
    PixelImage image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    image.argb.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.argb[static_cast<std::size_t>(y) * image.width + x] = PixelAt(x, y);
    return image;
}

}  // namespace tk
