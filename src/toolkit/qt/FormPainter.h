#pragma once

#include <QPoint>
#include <QRect>

#include "toolkit/qt/ImageCache.h"

class QPainter;

namespace tk {
class Container;
class Control;
class Form;
class Frame;
class Label;
class Shape;
}  // namespace tk

namespace tk::qt {

// Draws a window's client area from its controls: the window's back colour,
// then each container's children from the back to the front, the light ones
// (labels, shapes, images) below the windowed ones, panels with their own
// children clipped to them. Buttons and text boxes are real widgets and are
// not drawn here.
class FormPainter {
public:
    void Paint(QPainter& painter, const Form& form);

private:
    void PaintChildren(QPainter& painter, const Container& container, QPoint origin);
    void PaintControl(QPainter& painter, const Control& control, QRect rect);
    void PaintFrame(QPainter& painter, const Frame& frame, QRect rect);
    void PaintLabel(QPainter& painter, const Label& label, QRect rect);
    void PaintShape(QPainter& painter, const Shape& shape, QRect rect);
    void PaintPicture(QPainter& painter, const Control& holder, const tk::Picture& picture, QRect rect);

    ImageCache images_;
};

}  // namespace tk::qt
