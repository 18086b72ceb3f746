#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Form.h"

namespace tk {
class Application;
}

namespace tk::qt {

class ChildWidgets;
class FormCanvas;
class FormMenus;

// The real top-level window of one loaded Form: title, icon, a menu bar built
// from its menus and a client area (FormCanvas) with the real buttons and
// text boxes on it. Its size in twips is the Form's client size; the frame
// around it, menu bar included, is reported as the Form's frame size.
class FormWindow : public QMainWindow {
public:
    FormWindow(Application& app, Form& form);
    ~FormWindow() override;

    FormCanvas& Canvas() const { return *canvas_; }
    ChildWidgets& Widgets() const { return *widgets_; }

    // Shows the window the first time at its design client size, at the
    // windowing system's place or centred on `owner`; a modal window blocks
    // every other window of the program.
    void Open(const QWidget* owner, bool modal);
    // Brings title, icon, pointer, menus and widgets up to date with the
    // changes of the core and schedules a repaint of what they touched.
    void Sync(const std::vector<ControlChange>& changes);
    // The form has been unloaded: from now on the window neither reads it
    // nor delivers anything to it.
    void Detach();
    // Delivers the frame the window manager gave the window, when the form
    // does not have it yet, then the client size, when it differs or
    // `clientResized`; what the core refuses (a modal window blocks this
    // one) stays pending.
    void DeliverGeometry(bool clientResized = false);
    // What the core refused is delivered once control is back in an event
    // loop.
    void DeliverPendingGeometry();

    // The one way in for keys: a key as Qt names it, pressed on this window
    // (from the keyboard through eventFilter, or from a device that stands
    // for keys through QtFace::KeyInput), becomes the form's KeyDown and
    // KeyPress in one entry point. Enter presses the default button if the
    // window has one. With key preview the form takes every key, even with
    // a button or text box focused, and the control then takes it too;
    // without, the form takes only the keys no control has the focus for,
    // and Enter presses the push button that has it. Tab is left to Qt, which
    // moves the focus. Returns whether the key is used up, so the focused
    // control does not take it as well.
    bool KeyInput(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

protected:
    // Hands the keys pressed on the window to KeyInput before Qt gives them
    // to the control with the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Title, icon and pointer.
    void ShowLook();
    // The frame around the client area: window manager's border and menu bar.
    QSize MeasuredFrame() const;
    // Centres the window on its owner again once its own frame is known.
    void CentreOnceFramed();
    void CentreOn(const QWidget& owner);
    int MenuBarHeight() const;

    Application& app_;
    Form* form_;
    FormCanvas* canvas_;
    std::unique_ptr<FormMenus> menus_;
    std::unique_ptr<ChildWidgets> widgets_;
    std::string shownCaption_;
    tk::Picture shownIcon_;
    tk::MousePointer shownPointer_ = tk::MousePointer::Default;
    bool geometryPending_ = false;
    // The owner to centre on again once this window's own frame is known.
    QPointer<const QWidget> centreOn_;
};

}  // namespace tk::qt
