#include "toolkit/qt/ImageCache.h"

#include "toolkit/UserControl.h"
#include "toolkit/qt/Convert.h"

namespace tk::qt {

const QImage& ImageCache::Picture(const Control& holder, const tk::Picture& picture)
{
    auto [entry, added] = pictures_.try_emplace(&holder);
    if (added || !(entry->second.source == picture)) {
        entry->second.source = picture;
        entry->second.image = picture ? ToQImage(picture.Pixels()) : QImage();
    }
    return entry->second.image;
}

const QImage& ImageCache::Sprite(const UserControl& sprite)
{
    const UserControlSurface& surface = sprite.Surface();
    SpriteLook look{surface.Picture, surface.MaskPicture, surface.BackColor, surface.MaskColor, surface.BackStyle,
                    sprite.Width(),  sprite.Height()};
    auto [entry, added] = sprites_.try_emplace(&sprite);
    if (added || !(entry->second.look == look)) {
        entry->second.image = ToQImage(sprite.Composite());
        entry->second.look = std::move(look);
    }
    return entry->second.image;
}

}  // namespace tk::qt
