#pragma once

#include <QRegion>

#include "frontends/qt/face/ImageCache.h"
#include "frontends/qt/face/Scene.h"

class QPainter;

namespace tk::qt {

// Draws a window's client area from its scene: the window's back colour,
// then each drawn control in turn, cut to the panels it stands in. Buttons
// and text boxes are real widgets and are not drawn here.
class FormPainter {
public:
    // Paints the part `region` of the scene, which must hold the form's
    // controls as they are now; controls outside the region are skipped.
    void Paint(QPainter& painter, const Scene& scene, const QRegion& region);

private:
    void PaintControl(QPainter& painter, const DrawnControl& drawn);

    ImageCache images_;
};

}  // namespace tk::qt
