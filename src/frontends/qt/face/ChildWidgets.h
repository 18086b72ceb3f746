#pragma once

#include <QRect>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Font.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace tk {
class Application;
class CommandButton;
class Form;
class TextBox;
}  // namespace tk

namespace tk::qt {

// The real widgets of a window's buttons and text boxes, children of its
// client area named after their controls (ObjectName), placed and kept up
// to date from the core. A button's click
// and a text box's edit go to the Application, which decides whether they
// count.
class ChildWidgets {
public:
    ChildWidgets(Application& app, const Form& form, QWidget& clientArea);

    // Brings the widgets of the changed controls up to date.
    void Sync(const std::vector<ControlChange>& changes);
    // Brings every widget up to date.
    void SyncAll();
    // The window's form is gone: no widget reaches it any more.
    void Detach();

    // The control that takes the focus when the window opens: the first in
    // tab order that shows and is enabled; null for none.
    QWidget* FirstInTabOrder() const;
    // Presses the window's default button, the one Enter presses wherever
    // the focus is; false when it has none showing.
    bool PressDefault();

    QPushButton* Button(const CommandButton& button) const;
    QLineEdit* Edit(const TextBox& textBox) const;

private:
    // Where a widget stands: its rectangle on the client area, the part of
    // it its panels leave showing, and whether it shows at all.
    struct Placement {
        QRect rect;
        QRect visible;
        bool showing = false;
        bool operator==(const Placement&) const = default;
    };
    // What a widget was last given from its control: the core changes these
    // far more rarely than it asks for a sync, and an unchanged control then
    // costs no call into Qt.
    struct ButtonLook {
        std::string caption;
        Font font;
        bool enabled = true;
        bool operator==(const ButtonLook&) const = default;
    };
    struct EditLook {
        Font font;
        OleColor backColor = 0;
        OleColor foreColor = 0;
        bool operator==(const EditLook&) const = default;
    };
    struct ButtonEntry {
        CommandButton* control;
        QPushButton* widget;
        std::optional<ButtonLook> shown;
        std::optional<Placement> placed;
    };
    struct EditEntry {
        TextBox* control;
        QLineEdit* widget;
        std::optional<EditLook> shown;
        std::optional<Placement> placed;
    };

    // Widgets with their controls' tab indexes, in tab order.
    std::vector<std::pair<int, QWidget*>> TabOrder() const;
    static void Place(QWidget& widget, const Control& control, std::optional<Placement>& placed);
    static void SyncButton(ButtonEntry& button);
    static void SyncEdit(EditEntry& edit);

    Application& app_;
    std::vector<ButtonEntry> buttons_;
    std::vector<EditEntry> edits_;
};

}  // namespace tk::qt
