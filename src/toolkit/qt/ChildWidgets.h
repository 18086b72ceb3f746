#pragma once

#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;

namespace tk {
class Application;
class CommandButton;
class Control;
class Form;
class TextBox;
}  // namespace tk

namespace tk::qt {

// The real widgets of a window's buttons and text boxes, children of its
// client area, placed and kept up to date from the core. A button's click
// and a text box's edit go to the Application, which decides whether they
// count.
class ChildWidgets {
public:
    ChildWidgets(Application& app, const Form& form, QWidget& clientArea);

    void Sync();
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
    // Widgets with their controls' tab indexes, in tab order.
    std::vector<std::pair<int, QWidget*>> TabOrder() const;
    static void Place(QWidget& widget, const Control& control);
    void SyncButton(const CommandButton& button, QPushButton& widget);
    void SyncEdit(const TextBox& textBox, QLineEdit& widget);

    Application& app_;
    std::vector<std::pair<CommandButton*, QPushButton*>> buttons_;
    std::vector<std::pair<TextBox*, QLineEdit*>> edits_;
};

}  // namespace tk::qt
