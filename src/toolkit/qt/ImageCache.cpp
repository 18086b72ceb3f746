/*
 * Keeps one QImage per control in three maps, one each for pictures, sprites and labels, keyed by
 * the control's address. Each entry remembers the inputs it was built from, so a lookup rebuilds
 * the image only when the control is new or those inputs have changed. Labels are drawn here as
 * text onto an image sized for the screen's pixel ratio.
 */
#include "toolkit/qt/ImageCache.h"

#include <QPainter>

#include "toolkit/Label.h"
#include "toolkit/UserControl.h"
#include "toolkit/qt/Convert.h"

namespace tk::qt {

namespace {

Qt::Alignment ToQAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

QImage RenderLabel(const ControlLook& look, QSize size, qreal pixelRatio)
{
    // An empty size gives a null image rather than a paint device with no pixels.
    if (size.isEmpty())
        return {};
    // The image is allocated in device pixels with the ratio recorded, so text drawn in logical
    // coordinates stays sharp: a 100 by 20 label at ratio 2 gets 200 by 40 pixels.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(look.opaque ? ToQColor(look.back) : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setFont(ToQFont(look.font));
    painter.setPen(ToQColor(look.fore));
    // An AutoSize label is as wide as its caption on one line: wrapping it
    // could only push a word below its height over a rounding difference.
    const int wrap = look.autoSize ? Qt::TextSingleLine : Qt::TextWordWrap;
    painter.drawText(QRect(QPoint(), size),
                     ToQAlignment(static_cast<Alignment>(look.alignment)) | Qt::AlignTop | wrap,
                     ToQString(look.text));
    return image;
}

}  // namespace

const QImage& ImageCache::Picture(const Control& holder, const tk::Picture& picture)
{
    auto [entry, added] = pictures_.try_emplace(&holder);
    // A newly inserted entry holds a default picture, so added forces a build even when the given
    // picture would compare equal to it.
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
    // Any change to the pictures, colours, back style or size rebuilds the image from Composite.
    if (added || !(entry->second.look == look)) {
        entry->second.image = ToQImage(sprite.Composite());
        entry->second.look = std::move(look);
    }
    return entry->second.image;
}

const QImage& ImageCache::Label(const Control& label, const ControlLook& look, QSize size, qreal pixelRatio)
{
    auto [entry, added] = labels_.try_emplace(&label);
    Rendered& rendered = entry->second;
    // Size and pixel ratio count as well, because the same look at another size or ratio needs a
    // new image.
    if (added || !(rendered.look == look) || rendered.size != size || rendered.pixelRatio != pixelRatio) {
        rendered.look = look;
        rendered.size = size;
        rendered.pixelRatio = pixelRatio;
        rendered.image = RenderLabel(look, size, pixelRatio);
    }
    return rendered.image;
}

}  // namespace tk::qt
