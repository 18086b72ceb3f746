/*
 * Creates a Qt push button or line edit on the client area for each of the form's command buttons
 * and text boxes, and keeps each core control paired with its widget so later calls can find, sync
 * and detach them. Clicks and user edits go to the Application, which may refuse them. Sync copies
 * caption, text, font, colours, enabled state, geometry, clipping and visibility from the core to
 * the widgets, setting most of them only when they differ. Tab order follows the controls'
 * TabIndex values, and Detach cuts the signal connections and forgets the pairs, after which the
 * lookups return null.
 */
#include "toolkit/qt/ChildWidgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "toolkit/Application.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/TextBox.h"
#include "toolkit/qt/Convert.h"

namespace tk::qt {

namespace {

QString ObjectName(const Control& control)
{
    QString name = ToQString(control.Name());
    // A control with an index gets it appended, so a control named "Save" with index 2 becomes
    // "Save(2)" and controls that share a name still get distinct object names.
    if (control.Index() >= 0)
        name += QStringLiteral("(%1)").arg(control.Index());
    return name;
}

void SetFont(QWidget& widget, const Font& font)
{
    const QFont qfont = ToQFont(font);
    if (widget.font() != qfont)
        widget.setFont(qfont);
}

}  // namespace

ChildWidgets::ChildWidgets(Application& app, const Form& form, QWidget& clientArea) : app_(app)
{
    for (Control* control : form.AllControls()) {
        QWidget* widget = nullptr;
        if (auto* button = dynamic_cast<CommandButton*>(control)) {
            auto* pushButton = new QPushButton(&clientArea);
            // Auto-default is off so that Qt never picks this button on its own; the default
            // button is chosen from the control's Default flag in PressDefault.
            pushButton->setAutoDefault(false);
            // The lambda holds a raw pointer to the core button, so the connection must be cut by
            // Detach before that button goes away.
            QObject::connect(pushButton, &QPushButton::clicked, [&app, button] { app.PressButton(*button); });
            buttons_.emplace_back(button, pushButton);
            widget = pushButton;
        } else if (auto* textBox = dynamic_cast<TextBox*>(control)) {
            auto* edit = new QLineEdit(&clientArea);
            // Qt emits textEdited only for user edits and not for setText, so the setText calls
            // here and in SyncEdit do not feed back into Application::Type.
            QObject::connect(edit, &QLineEdit::textEdited, [&app, textBox, edit](const QString& text) {
                // Refused input is taken back at once.
                if (!app.Type(*textBox, text.toStdString()))
                    edit->setText(ToQString(textBox->Text));
            });
            edits_.emplace_back(textBox, edit);
            widget = edit;
        }
        if (widget)
            widget->setObjectName(ObjectName(*control));
    }
    const auto order = TabOrder();
    // Each widget is chained after the one before it in sorted order; with fewer than two widgets
    // no order is set.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    Sync();
}

std::vector<std::pair<int, QWidget*>> ChildWidgets::TabOrder() const
{
    std::vector<std::pair<int, QWidget*>> order;
    for (auto [button, widget] : buttons_)
        order.emplace_back(button->TabIndex, widget);
    for (auto [textBox, widget] : edits_)
        order.emplace_back(textBox->TabIndex, widget);
    // The stable sort looks only at TabIndex, so when two controls share an index, buttons come
    // before text boxes and each group keeps its order in the form.
    std::ranges::stable_sort(order, {}, &std::pair<int, QWidget*>::first);
    return order;
}

QWidget* ChildWidgets::FirstInTabOrder() const
{
    for (auto [tabIndex, widget] : TabOrder()) {
        // isVisibleTo the parent looks at the widget's own shown state, so the answer is right
        // before the window itself is shown.
        if (widget->isVisibleTo(widget->parentWidget()) && widget->isEnabled())
            return widget;
    }
    return nullptr;
}

void ChildWidgets::Sync()
{
    for (auto [button, widget] : buttons_)
        SyncButton(*button, *widget);
    for (auto [textBox, widget] : edits_)
        SyncEdit(*textBox, *widget);
}

void ChildWidgets::Detach()
{
    // Only the clicked and textEdited connections are cut; the widgets stay parented to the client
    // area.
    for (auto [button, widget] : buttons_)
        QObject::disconnect(widget, &QPushButton::clicked, nullptr, nullptr);
    for (auto [textBox, widget] : edits_)
        QObject::disconnect(widget, &QLineEdit::textEdited, nullptr, nullptr);
    buttons_.clear();
    edits_.clear();
}

bool ChildWidgets::PressDefault()
{
    for (auto [button, widget] : buttons_) {
        // The first button in form order that has Default set and is showing wins; a hidden
        // default button is passed over for a later one.
        if (button->Default && button->Showing()) {
            app_.PressButton(*button);
            return true;
        }
    }
    return false;
}

QPushButton* ChildWidgets::Button(const CommandButton& button) const
{
    for (auto [candidate, widget] : buttons_) {
        if (candidate == &button)
            return widget;
    }
    return nullptr;
}

QLineEdit* ChildWidgets::Edit(const TextBox& textBox) const
{
    for (auto [candidate, widget] : edits_) {
        if (candidate == &textBox)
            return widget;
    }
    return nullptr;
}

// Places the widget on the client area, cut to the panels it stands in.
void ChildWidgets::Place(QWidget& widget, const Control& control)
{
    const QRect rect = PixelRect(control, ClientOrigin(control));
    if (widget.geometry() != rect)
        widget.setGeometry(rect);
    QRect visible = rect;
    // The loop stops before the topmost ancestor, the form, so only the containers in between
    // clip. For a button spanning x 0 to 100 inside a frame spanning 0 to 60, visible becomes 0 to
    // 60, and the mask, which is given in widget coordinates and hence translated, hides the rest.
    for (const Control* parent = control.Parent(); parent && parent->Parent(); parent = parent->Parent())
        visible &= PixelRect(*parent, ClientOrigin(*parent));
    if (visible == rect)
        widget.clearMask();
    else
        widget.setMask(QRegion(visible.translated(-rect.topLeft())));
    const bool showing = control.Showing();
    if (widget.isVisibleTo(widget.parentWidget()) != showing)
        widget.setVisible(showing);
}

void ChildWidgets::SyncButton(const CommandButton& button, QPushButton& widget)
{
    const QString caption = ToQString(button.Caption);
    if (widget.text() != caption)
        widget.setText(caption);
    SetFont(widget, button.Font);
    widget.setEnabled(button.Enabled);
    Place(widget, button);
}

void ChildWidgets::SyncEdit(const TextBox& textBox, QLineEdit& widget)
{
    const QString text = ToQString(textBox.Text);
    if (widget.text() != text)
        widget.setText(text);
    // A MaxLength of zero or less sets no limit on the control, so the widget falls back to 32767.
    widget.setMaxLength(textBox.MaxLength > 0 ? textBox.MaxLength : 32767);
    SetFont(widget, textBox.Font);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, ToQColor(textBox.BackColor));
    palette.setColor(QPalette::Text, ToQColor(textBox.ForeColor));
    if (widget.palette() != palette)
        widget.setPalette(palette);
    Place(widget, textBox);
}

}  // namespace tk::qt
