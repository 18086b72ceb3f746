/*
 * Turns the core's twips, colours, fonts, pictures and control names into the values Qt takes, as
 * free functions with no shared state, so every caller converts the same way.
 */
#include "frontends/qt/face/Convert.h"

#include <algorithm>
#include <cmath>

#include "toolkit/Control.h"
#include "toolkit/Form.h"
#include "toolkit/Units.h"

namespace tk::qt {

int ToPixels(Single twips)
{
    // Rounds to the nearest pixel, halves away from zero: at 15 twips a pixel, 100 twips is 6.67
    // and gives 7.
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

Single ToTwips(qreal pixels)
{
    return static_cast<Single>(pixels) * TwipsPerPixel;
}

QRect PixelRect(const Control& control, QPoint origin)
{
    return {origin.x() + ToPixels(control.Left()), origin.y() + ToPixels(control.Top()), ToPixels(control.Width()),
            ToPixels(control.Height())};
}

QPoint ClientOrigin(const Control& control)
{
    QPoint origin;
    // Adds each ancestor's offset, stopping below the form, and rounds each level on its own: two
    // nested panels 7 twips in each add 0 + 0 pixels, where 14 twips at once would give 1.
    for (const Control* parent = control.Parent(); parent && parent->Kind() != ControlKind::Form;
         parent = parent->Parent())
        origin += QPoint(ToPixels(parent->Left()), ToPixels(parent->Top()));
    return origin;
}

QColor ToQColor(OleColor color)
{
    const OleColor c = ResolveColor(color);
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QFont ToQFont(const Font& font)
{
    QFont qfont(ToQString(font.Name));
    // A 12-point font gets 16 pixels; a size that rounds to 0 still gets 1 pixel.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 4.0f / 3.0f))));
    // The core's weight is clamped into Qt's 1 to 1000 range.
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.Weight, 1, 1000)));
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    return qfont;
}

QImage ToQImage(const PixelImage& pixels)
{
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width; ++x)
            line[x] = pixels.at(x, y);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ObjectName(const Control& control)
{
    QString name = ToQString(control.Name());
    // A negative index means no control array, so the name stays bare; index 0 still gets "(0)".
    if (control.Index() >= 0)
        name += QStringLiteral("(%1)").arg(control.Index());
    return name;
}

}  // namespace tk::qt
