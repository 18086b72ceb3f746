#include "frontends/qt/face/FormWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <utility>
#include <xcb/xcb.h>

#include "frontends/qt/face/ChildWidgets.h"
#include "frontends/qt/face/Convert.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormMenus.h"
#include "frontends/qt/face/KeyMap.h"
#include "toolkit/Application.h"

namespace tk::qt {

FormWindow::FormWindow(Application& app, Form& form) : app_(app), form_(&form), canvas_(new FormCanvas(app, form, this))
{
    setObjectName(ToQString(form.Name()));
    setCentralWidget(canvas_);
    canvas_->Resized = [this] { DeliverGeometry(true); };
    // A fixed window offers only its close box.
    if (!form.Sizable)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    menus_ = std::make_unique<FormMenus>(*menuBar(), form, [this](MenuItem& item) {
        if (form_)
            app_.ChooseMenu(*form_, item);
    });
    if (form.Menus.empty())
        menuBar()->hide();
    widgets_ = std::make_unique<ChildWidgets>(app, form, *canvas_);
    // Until the window is mapped its frame is known only as far as the menu
    // bar; the windowing system's border follows once it is shown.
    app_.Framed(form, 0, ToTwips(MenuBarHeight()));
    ShowLook();
}

FormWindow::~FormWindow() = default;

int FormWindow::MenuBarHeight() const
{
    return menuBar()->isVisibleTo(this) ? menuBar()->sizeHint().height() : 0;
}

void FormWindow::Open(const QWidget* owner, bool modal)
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    const QSize outer(ToPixels(form_->ScaleWidth()), ToPixels(form_->ScaleHeight()) + MenuBarHeight());
    if (form_->Sizable)
        resize(outer);
    else
        setFixedSize(outer);
    if (owner && form_->StartUpPosition == StartUpPosition::CenterOwner) {
        centreOn_ = owner;
        CentreOn(*owner);
    }
    // A modal window stays above the window it blocks: on X11 only a dialog
    // tells the window manager whose it is.
    if (modal && owner) {
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    show();
    windowHandle()->installEventFilter(this);
    raise();
    activateWindow();
    if (QWidget* first = widgets_->FirstInTabOrder())
        first->setFocus();
    else
        canvas_->setFocus();
}

void FormWindow::Sync(const std::vector<ControlChange>& changes)
{
    if (!form_)
        return;
    for (const ControlChange& change : changes) {
        if (change.control == form_ && Has(change.what, Change::Look))
            ShowLook();
    }
    menus_->Sync();
    widgets_->Sync(changes);
    if (!form_->Visible() && isVisible())
        hide();
    canvas_->Sync(changes);
}

void FormWindow::ShowLook()
{
    if (shownCaption_ != form_->Caption()) {
        shownCaption_ = form_->Caption();
        setWindowTitle(ToQString(shownCaption_));
    }
    if (!(shownIcon_ == form_->Icon())) {
        shownIcon_ = form_->Icon();
        setWindowIcon(shownIcon_ ? QIcon(QPixmap::fromImage(ToQImage(shownIcon_.Pixels()))) : QIcon());
    }
    if (shownPointer_ != form_->MousePointer()) {
        shownPointer_ = form_->MousePointer();
        // The custom pointer of the game is an invisible one; the menu bar
        // keeps the normal pointer.
        if (shownPointer_ == tk::MousePointer::Custom)
            canvas_->setCursor(Qt::BlankCursor);
        else
            canvas_->unsetCursor();
    }
}

void FormWindow::Detach()
{
    form_ = nullptr;
    canvas_->Detach();
    menus_->Detach();
    widgets_->Detach();
}

// Every key of the window passes its QWindow before Qt hands it to the
// control with the focus. While a popup grabs the keyboard (an open menu)
// the keys are the popup's.
bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != windowHandle() || QWidget::keyboardGrabber())
        return QMainWindow::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    return KeyInput(key.key(), key.modifiers(), key.text());
}

bool FormWindow::KeyInput(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (!form_ || qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab)
        return false;
    const bool enter = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
    if (enter && widgets_->PressDefault())
        return true;
    QWidget* focus = focusWidget();
    const bool ownKey = !focus || focus == canvas_ || focus == this;
    if (ownKey || form_->KeyPreview) {
        const KeyStrokes strokes = TranslateKey(qtKey, modifiers, text);
        if (strokes.keyDown || strokes.keyPress)
            app_.Keystroke(*form_, strokes.keyDown, strokes.keyPress);
        return ownKey;
    }
    // A push button that has the focus is pressed by Enter as by Space. A
    // window with key preview takes Enter itself (the game fires with it).
    if (auto* button = enter ? qobject_cast<QPushButton*>(focus) : nullptr) {
        button->click();
        return true;
    }
    return false;
}

// The close box asks the core; the window goes only when the core unloads
// the form.
void FormWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (form_)
        app_.Close(*form_);
}

// The windowing system draws its border only once the window is mapped, so
// the frame becomes known after the first resize handler has run with an
// estimate: the handler runs again, as it reads the outer size.
void FormWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (isVisible())
        DeliverGeometry();
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        DeliverGeometry();
}

void FormWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    DeliverGeometry();
}

// On X11 the window manager announces the border it gives a window in a
// property of that window, possibly after the move or resize that came with
// it: look again once Qt has read the property.
bool FormWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (eventType == "xcb_generic_event_t" &&
        (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                DeliverGeometry();
        });
    return QMainWindow::nativeEvent(eventType, message, result);
}

// Centres the window's frame on its owner's. Until the windowing system has
// framed this window, the owner's border stands in for its own.
void FormWindow::CentreOn(const QWidget& owner)
{
    const QMargins own = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize border = own.isNull() ? owner.frameGeometry().size() - owner.geometry().size()
                                      : QSize(own.left() + own.right(), own.top() + own.bottom());
    const QSize framed = size() + border;
    const QRect around = owner.frameGeometry();
    move(around.x() + (around.width() - framed.width()) / 2, around.y() + (around.height() - framed.height()) / 2);
}

// The border is asked of the windowing system each time: the widget's own
// copy is refreshed only on moves and resizes.
QSize FormWindow::MeasuredFrame() const
{
    const QMargins border = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return size() - canvas_->size() + QSize(border.left() + border.right(), border.top() + border.bottom());
}

// A window centred on its owner is centred again once its own frame is
// known, as the owner's border may not be the one it got.
void FormWindow::CentreOnceFramed()
{
    const QMargins border = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (centreOn_ && isVisible() && !border.isNull()) {
        const QPointer<const QWidget> owner = std::exchange(centreOn_, nullptr);
        if (owner)
            CentreOn(*owner);
    }
}

// The frame goes first: the resize handler reads the outer size. A new frame
// runs the resize handler itself.
void FormWindow::DeliverGeometry(bool clientResized)
{
    if (!form_)
        return;
    CentreOnceFramed();
    const QSize frame = MeasuredFrame();
    const Single frameWidth = ToTwips(frame.width());
    const Single frameHeight = ToTwips(frame.height());
    bool delivered = true;
    if (frameWidth != form_->FrameWidth() || frameHeight != form_->FrameHeight())
        delivered = app_.Reframe(*form_, frameWidth, frameHeight);
    const Single clientWidth = ToTwips(canvas_->width());
    const Single clientHeight = ToTwips(canvas_->height());
    if (delivered && form_ &&
        (clientResized || clientWidth != form_->ScaleWidth() || clientHeight != form_->ScaleHeight()))
        delivered = app_.Resize(*form_, clientWidth, clientHeight);
    geometryPending_ = !delivered && form_ && form_->Loaded() && !app_.Ended();
}

void FormWindow::DeliverPendingGeometry()
{
    if (!geometryPending_)
        return;
    // The handler that closed the modal window is still running.
    QTimer::singleShot(0, this, [this] {
        if (geometryPending_)
            DeliverGeometry(true);
    });
}

}  // namespace tk::qt
