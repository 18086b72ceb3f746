/*
 * Paints a window's client area: the form's back colour, then each container's visible children,
 * chosen by control type, for frames, labels, shapes, image controls, picture boxes and
 * user-control sprites. Each child's rectangle comes from PixelRect, relative to its container's
 * origin, and frames recurse with their own top-left as the origin and a clip to their rectangle,
 * bracketed by save and restore. Pictures and sprites are fetched as QImages from the ImageCache
 * member, keyed by the control that holds them.
 */
#include "toolkit/qt/FormPainter.h"

#include <QPainter>
#include <algorithm>

#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"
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
    // Left, and any value the switch does not list, falls through to left alignment.
    return Qt::AlignLeft;
}

// A rectangle's outline `width` pixels thick, drawn inside it.
void FillOutline(QPainter& painter, QRect rect, int width, const QColor& color)
{
    if (width <= 0)
        return;
    // Once twice the width reaches either side the four bands would meet or overlap, so the whole
    // rectangle is filled: a width of 3 on a rectangle 5 pixels high fills all of it.
    if (2 * width >= rect.width() || 2 * width >= rect.height()) {
        painter.fillRect(rect, color);
        return;
    }
    // The top and bottom bands run the full width, and the side bands fit between them, so no
    // pixel is drawn twice. For a 10 by 10 rectangle at 0,0 with width 2, rows 0–1 and 8–9 are
    // filled, then columns 0–1 and 8–9 over rows 2–7.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), color);
    painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), color);
    painter.fillRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width), color);
    painter.fillRect(QRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width), color);
}

}  // namespace

void FormPainter::Paint(QPainter& painter, const Form& form)
{
    // Pictures keep hard pixel edges when a high-DPI screen scales them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(painter.window(), ToQColor(form.BackColor));
    PaintChildren(painter, form, QPoint());
}

void FormPainter::PaintChildren(QPainter& painter, const Container& container, QPoint origin)
{
    const auto& children = container.Children();
    // Non-windowed controls are drawn in the first pass and windowed ones in the second, so
    // windowed controls always cover light ones.
    for (bool windowed : {false, true}) {
        // Children are walked from last to first, so the first child is drawn last and ends up on
        // top.
        std::for_each(children.rbegin(), children.rend(), [&](const Control* child) {
            if (child->Windowed() == windowed && child->Visible())
                PaintControl(painter, *child, PixelRect(*child, origin));
        });
    }
}

void FormPainter::PaintControl(QPainter& painter, const Control& control, QRect rect)
{
    if (auto* frame = dynamic_cast<const Frame*>(&control)) {
        PaintFrame(painter, *frame, rect);
    } else if (auto* label = dynamic_cast<const Label*>(&control)) {
        PaintLabel(painter, *label, rect);
    } else if (auto* shape = dynamic_cast<const Shape*>(&control)) {
        PaintShape(painter, *shape, rect);
    } else if (auto* image = dynamic_cast<const Image*>(&control)) {
        PaintPicture(painter, *image, image->Picture, rect);
    } else if (auto* box = dynamic_cast<const PictureBox*>(&control)) {
        painter.fillRect(rect, ToQColor(box->BackColor));
        PaintPicture(painter, *box, box->Picture(), rect);
        if (box->Border)
            FillOutline(painter, rect, 1, ToQColor(vbWindowText));
    } else if (auto* sprite = dynamic_cast<const UserControl*>(&control)) {
        // The sprite is drawn at its own size from the rectangle's top-left, without a clip.
        painter.drawImage(rect.topLeft(), images_.Sprite(*sprite));
    }
}

void FormPainter::PaintFrame(QPainter& painter, const Frame& frame, QRect rect)
{
    painter.fillRect(rect, ToQColor(frame.BackColor));
    painter.save();
    // IntersectClip narrows whatever clip an enclosing frame set, so a nested frame clips to the
    // overlap of both, and restore brings back the outer clip.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (frame.Border) {
        FillOutline(painter, rect, 1, ToQColor(vbWindowText));
        painter.setPen(ToQColor(vbWindowText));
        // The caption is inset 6 pixels from each side and 1 from the top, over the top border
        // line.
        painter.drawText(rect.adjusted(6, 1, -6, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         ToQString(frame.Caption));
    }
    PaintChildren(painter, frame, rect.topLeft());
    painter.restore();
}

void FormPainter::PaintLabel(QPainter& painter, const Label& label, QRect rect)
{
    if (label.Opaque)
        painter.fillRect(rect, ToQColor(label.BackColor));
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(ToQFont(label.Font));
    painter.setPen(ToQColor(label.ForeColor));
    // An AutoSize label is as wide as its caption on one line: wrapping it
    // could only push a word below its height over a rounding difference.
    const int wrap = label.AutoSize ? Qt::TextSingleLine : Qt::TextWordWrap;
    painter.drawText(rect, ToQAlignment(label.Alignment) | Qt::AlignTop | wrap, ToQString(label.Caption()));
    painter.restore();
}

void FormPainter::PaintShape(QPainter& painter, const Shape& shape, QRect rect)
{
    if (shape.BackOpaque)
        painter.fillRect(rect, ToQColor(shape.BackColor));
    FillOutline(painter, rect, shape.BorderWidth, ToQColor(shape.BorderColor));
}

void FormPainter::PaintPicture(QPainter& painter, const Control& holder, const tk::Picture& picture, QRect rect)
{
    // An empty picture draws nothing, leaving whatever the caller filled beneath it.
    if (!picture)
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // The picture is drawn at its own size from the top-left, and the clip cuts off any part that
    // overflows the control.
    painter.drawImage(rect.topLeft(), images_.Picture(holder, picture));
    painter.restore();
}

}  // namespace tk::qt
