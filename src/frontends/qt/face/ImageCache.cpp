/*
 * Keeps one cached QImage per control in three maps keyed by the control's address: pictures,
 * sprite composites and label renderings. A lookup makes a default entry the first time. While the
 * drawn control's revision is unchanged it returns the stored image. On a new revision it records
 * that revision and rebuilds the image only when its inputs differ: the picture, the surface and
 * size, or the look, size and pixel ratio.
 */
#include "frontends/qt/face/ImageCache.h"

#include <QPainter>

#include "frontends/qt/face/Convert.h"
#include "toolkit/Label.h"

namespace tk::qt {

namespace {

Qt::Alignment ToQAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    // Left, and any value the switch does not name, aligns left.
    case Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

QImage RenderLabel(const ControlLook& look, QSize size, qreal pixelRatio)
{
    // A label with no area is not drawn; its null image is cached like any other.
    if (size.isEmpty())
        return {};
    // Allocated in device pixels but painted in logical ones: a 100×20 label at ratio 2 is 200×40
    // pixels, while drawText still lays it out in a 100×20 rectangle.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(look.opaque ? ToQColor(look.back) : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setFont(ToQFont(look.font));
    painter.setPen(ToQColor(look.fore));
    // An AutoSize label is as wide as its caption on one line: wrapping it
    // could only push a word below its height over a rounding difference.
    const int wrap = look.autoSize ? Qt::TextSingleLine : Qt::TextWordWrap;
    painter.drawText(QRect(QPoint(), size), ToQAlignment(static_cast<Alignment>(look.alignment)) | Qt::AlignTop | wrap,
                     ToQString(look.text));
    return image;
}

}  // namespace

const QImage& ImageCache::Picture(const DrawnControl& holder)
{
    auto [entry, added] = pictures_.try_emplace(holder.control);
    Converted& converted = entry->second;
    if (converted.revision == holder.revision)
        return converted.image;
    converted.revision = holder.revision;
    const tk::Picture& picture = holder.look.picture;
    // A new entry is converted even when its default source compares equal to the picture.
    if (added || !(converted.source == picture)) {
        converted.source = picture;
        converted.image = picture ? ToQImage(picture.Pixels()) : QImage();
    }
    return converted.image;
}

const QImage& ImageCache::Sprite(const DrawnControl& drawn)
{
    auto [entry, added] = sprites_.try_emplace(drawn.control);
    Composite& composite = entry->second;
    if (composite.revision == drawn.revision)
        return composite.image;
    composite.revision = drawn.revision;
    const QSize size = drawn.rect.size();
    // The composite is cut to the control's rectangle, so a resize alone rebuilds it.
    if (added || !(composite.surface == drawn.look.surface) || composite.size != size) {
        composite.image = ToQImage(drawn.look.surface.Composite(size.width(), size.height()));
        composite.surface = drawn.look.surface;
        composite.size = size;
    }
    return composite.image;
}

const QImage& ImageCache::Label(const DrawnControl& label, qreal pixelRatio)
{
    auto [entry, added] = labels_.try_emplace(label.control);
    Rendered& rendered = entry->second;
    // The pixel ratio is checked too, so moving to a screen of another ratio re-renders even
    // without a new revision.
    if (rendered.revision == label.revision && rendered.pixelRatio == pixelRatio)
        return rendered.image;
    rendered.revision = label.revision;
    const QSize size = label.rect.size();
    if (added || !(rendered.look == label.look) || rendered.size != size || rendered.pixelRatio != pixelRatio) {
        rendered.look = label.look;
        rendered.size = size;
        rendered.pixelRatio = pixelRatio;
        rendered.image = RenderLabel(label.look, size, pixelRatio);
    }
    return rendered.image;
}

}  // namespace tk::qt
