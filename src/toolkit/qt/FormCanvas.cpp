#include "toolkit/qt/FormCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/qt/Convert.h"
#include "toolkit/qt/TimingLog.h"

namespace tk::qt {

FormCanvas::FormCanvas(Application& app, Form& form, QWidget* parent) : QWidget(parent), app_(app), form_(&form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The window's own keys come here while no control has the focus; a
    // click on the window leaves the focus where it is.
    setFocusPolicy(Qt::NoFocus);
}

void FormCanvas::Detach()
{
    form_ = nullptr;
    Resized = nullptr;
    Sync();
}

void FormCanvas::Sync()
{
    if (form_)
        next_.Take(*form_, size());
    else
        next_.Clear();
    const QRegion changed = Changes(shown_, next_);
    std::swap(shown_, next_);
    if (!changed.isEmpty())
        update(changed);
}

// Paints the controls as they are now. A repaint may come while the core has
// changed something it has not yet synced (a nested event loop); the
// changes are then scheduled from here, so no pixel keeps an older state.
void FormCanvas::paintEvent(QPaintEvent* event)
{
    Sync();
    QPainter painter(this);
    if (form_)
        painter_.Paint(painter, shown_, event->region());
    else
        painter.fillRect(rect(), palette().window());
    NoteFramePainted();
}

void FormCanvas::resizeEvent(QResizeEvent*)
{
    if (Resized)
        Resized();
}

void FormCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (form_)
        app_.MouseMove(*form_, ToTwips(event->position().x()), ToTwips(event->position().y()));
}

void FormCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

// A click is a left press and release on the client area.
void FormCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (form_ && rect().contains(event->position().toPoint()))
        app_.Click(*form_);
}

}  // namespace tk::qt
