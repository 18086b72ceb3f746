#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

#include "toolkit/Color.h"
#include "toolkit/Font.h"
#include "toolkit/Numeric.h"
#include "toolkit/Picture.h"

namespace tk {
class Control;
}

// The core's units and values as Qt takes them: twips to logical pixels
// (15 to one), &H00BBGGRR colours, fonts in points, ARGB pictures.
namespace tk::qt {

int ToPixels(Single twips);
Single ToTwips(qreal pixels);

// The control's rectangle in pixels, its top-left corner placed from
// `origin`, the client position of its parent's top-left corner.
QRect PixelRect(const Control& control, QPoint origin);
// Where the control's parent has its top-left corner on the window's client
// area, in pixels; each level is rounded as the painter rounds it.
QPoint ClientOrigin(const Control& control);

QColor ToQColor(OleColor color);
// Point sizes become pixel sizes (4/3 pixel a point), so text keeps 15 twips
// to the pixel whatever the screen's DPI.
QFont ToQFont(const Font& font);
QImage ToQImage(const PixelImage& pixels);
QString ToQString(const std::string& text);
// The name of a control's widget: its own, with the index of a control
// array in brackets, "Picture1(3)".
QString ObjectName(const Control& control);

}  // namespace tk::qt
