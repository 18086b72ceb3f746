#include "frontends/qt/face/FormCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "frontends/qt/face/Convert.h"
#include "frontends/qt/face/TimingLog.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace tk::qt {

FormCanvas::FormCanvas(Application& app, Form& form, QWidget* parent) : QWidget(parent), app_(app), form_(&form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The window's own keys come here while no control has the focus; a
    // click on the window leaves the focus where it is.
    setFocusPolicy(Qt::NoFocus);
    Rebuild();
}

void FormCanvas::Detach()
{
    form_ = nullptr;
    Resized = nullptr;
    Painted = nullptr;
    Rebuild();
}

// Most steps only move controls or change their looks: those are taken one
// by one. Anything that changes which controls show, or where, is taken by
// looking at the whole window again.
void FormCanvas::Sync(const std::vector<ControlChange>& changes)
{
    if (!form_ || !shown_.attached || shown_.size != size() || !Scene::TakesInPlace(changes)) {
        Rebuild();
        return;
    }
    const QRegion changed = shown_.Update(changes);
    if (!changed.isEmpty())
        update(changed);
}

void FormCanvas::Rebuild()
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

// Paints the controls as the last sync left them. The client area may have
// been resized since, with no sync yet (its window blocked by a modal one):
// the scene is then taken again at the new size.
void FormCanvas::paintEvent(QPaintEvent* event)
{
    if (shown_.size != size())
        Rebuild();
    QPainter painter(this);
    if (form_)
        painter_.Paint(painter, shown_, event->region());
    else
        painter.fillRect(rect(), palette().window());
    NoteFramePainted();
    if (Painted)
        Painted();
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
