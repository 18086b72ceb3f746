#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "frontends/qt/face/FormPainter.h"
#include "frontends/qt/face/Scene.h"

namespace tk {
class Application;
class Form;
}  // namespace tk

namespace tk::qt {

// A window's client area: one widget that paints every drawn control and
// takes the pointer for the window itself, sprites and labels included.
// Positions reach the core in twips.
class FormCanvas : public QWidget {
public:
    FormCanvas(Application& app, Form& form, QWidget* parent);

    // Runs on every change of size, before anything is painted at it.
    std::function<void()> Resized;
    // Runs once a frame has been painted.
    std::function<void()> Painted;

    // Schedules a repaint of the pixels the changes may have touched; none
    // when they touched nothing drawn.
    void Sync(const std::vector<ControlChange>& changes);
    // The window's form is gone: paint nothing, deliver nothing.
    void Detach();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Takes the whole scene afresh and repaints what differs.
    void Rebuild();

    Application& app_;
    Form* form_;
    FormPainter painter_;
    // What the client area shows, or is about to once the repaints already
    // asked for are done; `next_` is the storage of the next scene.
    Scene shown_;
    Scene next_;
    bool pressed_ = false;
};

}  // namespace tk::qt
