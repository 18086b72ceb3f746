/*
 * Paints a window's scene into a QPainter: the back colour over the asked-for region, then each
 * drawn control in scene order, so later ones cover earlier ones. Each control is clipped to its
 * area where it needs it. Frames, shapes and borders are filled rectangles, while labels, pictures
 * and sprites are images from the cache.
 */
#include "frontends/qt/face/FormPainter.h"

#include <QPaintDevice>
#include <QPainter>

#include "frontends/qt/face/Convert.h"

namespace tk::qt {

namespace {

using Kind = ControlKind;

// A rectangle's outline `width` pixels thick, drawn inside it.
void FillOutline(QPainter& painter, QRect rect, int width, const QColor& color)
{
    if (width <= 0)
        return;
    // When the bands would meet, the whole rectangle is filled: a 10 by 4 rectangle with width 2
    // has 2 * 2 >= 4, so it is filled solid.
    if (2 * width >= rect.width() || 2 * width >= rect.height()) {
        painter.fillRect(rect, color);
        return;
    }
    // QRect's bottom() and right() are the last pixel inside, hence the + 1: for a rectangle at y
    // 0 with height 8, width 1, the bottom band is at y 7.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), color);
    painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), color);
    // The side bands cover only the height between the top and bottom bands, so no corner is
    // filled twice.
    painter.fillRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width), color);
    painter.fillRect(QRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width), color);
}

}  // namespace

void FormPainter::Paint(QPainter& painter, const Scene& scene, const QRegion& region)
{
    // Pictures keep hard pixel edges when a high-DPI screen scales them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QColor back = ToQColor(scene.backColor);
    // Only the region's rectangles are filled with the back colour; pixels outside keep what they
    // had.
    for (const QRect& rect : region)
        painter.fillRect(rect, back);
    for (const DrawnControl& drawn : scene.controls) {
        // A control whose area misses the region is skipped.
        if (!region.intersects(drawn.area))
            continue;
        // Text and pictures may reach past the rectangle; everything else
        // stays inside it, and a panel cuts its children.
        const bool clip = drawn.area != drawn.rect || drawn.kind == Kind::Frame || drawn.kind == Kind::Image ||
                          drawn.kind == Kind::PictureBox;
        // A control that needs no clip turns off the one left by the control before it.
        if (clip)
            painter.setClipRect(drawn.area);
        else if (painter.hasClipping())
            painter.setClipping(false);
        PaintControl(painter, drawn);
    }
}

void FormPainter::PaintControl(QPainter& painter, const DrawnControl& drawn)
{
    const ControlLook& look = drawn.look;
    const QRect rect = drawn.rect;
    switch (drawn.kind) {
    case Kind::Frame:
        painter.fillRect(rect, ToQColor(look.back));
        if (look.border) {
            // A bordered frame gets a one-pixel outline and its caption 6 pixels in from each
            // side, one pixel down; a frame without a border shows no caption.
            FillOutline(painter, rect, 1, ToQColor(vbWindowText));
            painter.setPen(ToQColor(vbWindowText));
            painter.drawText(rect.adjusted(6, 1, -6, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             ToQString(look.text));
        }
        break;
    case Kind::Label:
        // The label image is asked for at the device's pixel ratio, so high-DPI screens get it at
        // their own resolution.
        painter.drawImage(rect.topLeft(), images_.Label(drawn, painter.device()->devicePixelRatio()));
        break;
    case Kind::Shape:
        if (look.opaque)
            painter.fillRect(rect, ToQColor(look.back));
        // A line width of zero or less draws no outline.
        FillOutline(painter, rect, look.lineWidth, ToQColor(look.fore));
        break;
    case Kind::Image:
        if (look.picture)
            painter.drawImage(rect.topLeft(), images_.Picture(drawn));
        break;
    case Kind::PictureBox:
        painter.fillRect(rect, ToQColor(look.back));
        if (look.picture)
            painter.drawImage(rect.topLeft(), images_.Picture(drawn));
        if (look.border)
            FillOutline(painter, rect, 1, ToQColor(vbWindowText));
        break;
    case Kind::UserControl: painter.drawImage(rect.topLeft(), images_.Sprite(drawn)); break;
    // The form's back colour is filled in Paint; buttons and text boxes are widgets, and a timer
    // has nothing to draw.
    case Kind::Form:
    case Kind::CommandButton:
    case Kind::TextBox:
    case Kind::Timer: break;
    }
}

}  // namespace tk::qt
