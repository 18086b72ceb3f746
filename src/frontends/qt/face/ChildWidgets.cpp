/*
 * Builds and keeps up the Qt widgets that stand for a form's command buttons and text boxes inside
 * a client area. The constructor creates a widget for each such control, wires clicks and edits
 * back to the Application, chains the tab order, and syncs everything once. Sync then updates only
 * the changed controls, unless a change of order or a moved container calls for a full SyncAll.
 * Each entry caches the look and placement it last applied, so unchanged state costs no Qt calls.
 * Detach disconnects the signals and empties both lists, after which lookups return null.
 */
#include "frontends/qt/face/ChildWidgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "frontends/qt/face/Convert.h"
#include "toolkit/Application.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/TextBox.h"

namespace tk::qt {

namespace {

void SetFont(QWidget& widget, const Font& font)
{
    // The font is compared first, so an equal font triggers no font change or relayout.
    const QFont qfont = ToQFont(font);
    if (widget.font() != qfont)
        widget.setFont(qfont);
}

}  // namespace

ChildWidgets::ChildWidgets(Application& app, const Form& form, QWidget& clientArea) : app_(app)
{
    // Controls of other kinds get no widget here.
    for (Control* control : form.AllControls()) {
        QWidget* widget = nullptr;
        if (control->Kind() == ControlKind::CommandButton) {
            auto* button = static_cast<CommandButton*>(control);
            auto* pushButton = new QPushButton(&clientArea);
            // With autoDefault off, Qt does not make a focused button the default; the form's
            // Default is honoured through PressDefault.
            pushButton->setAutoDefault(false);
            // Detach disconnects this lambda, so it cannot reach a control after the entries are
            // gone.
            QObject::connect(pushButton, &QPushButton::clicked, [&app, button] { app.PressButton(*button); });
            buttons_.push_back({button, pushButton, {}, {}});
            widget = pushButton;
        } else if (control->Kind() == ControlKind::TextBox) {
            auto* textBox = static_cast<TextBox*>(control);
            auto* edit = new QLineEdit(&clientArea);
            // The widget takes whatever is typed or pasted, with no limit of
            // its own: the box's rule (one line, its limit in characters)
            // decides what stays, and the sync shows that. Refused input is
            // taken back at once.
            QObject::connect(edit, &QLineEdit::textEdited, [&app, textBox, edit](const QString& text) {
                // textEdited fires only on user edits, never on setText, so the sync's own updates
                // do not loop back. When the box refuses the text, the widget goes back to the
                // box's text.
                if (!app.Type(*textBox, text.toStdString()))
                    edit->setText(ToQString(textBox->Text()));
            });
            edits_.push_back({textBox, edit, {}, {}});
            widget = edit;
        }
        if (widget)
            widget->setObjectName(ObjectName(*control));
    }
    const auto order = TabOrder();
    // Consecutive pairs are chained; with fewer than two widgets nothing is linked.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    SyncAll();
}

std::vector<std::pair<int, QWidget*>> ChildWidgets::TabOrder() const
{
    std::vector<std::pair<int, QWidget*>> order;
    for (const ButtonEntry& button : buttons_)
        order.emplace_back(button.control->TabIndex, button.widget);
    for (const EditEntry& edit : edits_)
        order.emplace_back(edit.control->TabIndex, edit.widget);
    // The stable sort keeps buttons ahead of edits on equal TabIndex. For example, buttons with
    // indexes 2 and 1 and an edit with index 1 sort to the button with 1, then the edit, then the
    // button with 2.
    std::ranges::stable_sort(order, {}, &std::pair<int, QWidget*>::first);
    return order;
}

QWidget* ChildWidgets::FirstInTabOrder() const
{
    for (auto [tabIndex, widget] : TabOrder()) {
        // Visibility is judged against the client area, so the answer holds even before the window
        // itself is shown.
        if (widget->isVisibleTo(widget->parentWidget()) && widget->isEnabled())
            return widget;
    }
    return nullptr;
}

void ChildWidgets::SyncAll()
{
    for (ButtonEntry& button : buttons_)
        SyncButton(button);
    for (EditEntry& edit : edits_)
        SyncEdit(edit);
}

// A panel that moved, showed or hid, or any change of order, may move or
// show every widget; otherwise only the widgets whose controls changed are
// looked at.
void ChildWidgets::Sync(const std::vector<ControlChange>& changes)
{
    for (const ControlChange& change : changes) {
        if (Has(change.what, Change::Order) || (change.control->Holds() && Has(change.what, Change::Place))) {
            SyncAll();
            return;
        }
    }
    // Each changed control is found by a linear search. Changes to controls without a widget are
    // ignored, and a control listed twice re-syncs as a no-op through its cache.
    for (const ControlChange& change : changes) {
        if (change.control->Kind() == ControlKind::CommandButton) {
            auto found = std::ranges::find(buttons_, change.control, &ButtonEntry::control);
            if (found != buttons_.end())
                SyncButton(*found);
        } else if (change.control->Kind() == ControlKind::TextBox) {
            auto found = std::ranges::find(edits_, change.control, &EditEntry::control);
            if (found != edits_.end())
                SyncEdit(*found);
        }
    }
}

void ChildWidgets::Detach()
{
    for (const ButtonEntry& button : buttons_)
        QObject::disconnect(button.widget, &QPushButton::clicked, nullptr, nullptr);
    for (const EditEntry& edit : edits_)
        QObject::disconnect(edit.widget, &QLineEdit::textEdited, nullptr, nullptr);
    buttons_.clear();
    edits_.clear();
}

bool ChildWidgets::PressDefault()
{
    for (const ButtonEntry& button : buttons_) {
        // The first default button that is showing wins, in build order; false means no such
        // button exists, and nothing was pressed.
        if (button.control->Default && button.control->Showing()) {
            app_.PressButton(*button.control);
            return true;
        }
    }
    return false;
}

QPushButton* ChildWidgets::Button(const CommandButton& button) const
{
    // This returns null for a control without a widget, and for any control after Detach.
    auto found = std::ranges::find(buttons_, &button, &ButtonEntry::control);
    return found == buttons_.end() ? nullptr : found->widget;
}

QLineEdit* ChildWidgets::Edit(const TextBox& textBox) const
{
    auto found = std::ranges::find(edits_, &textBox, &EditEntry::control);
    return found == edits_.end() ? nullptr : found->widget;
}

// Places the widget on the client area, cut to the panels it stands in.
void ChildWidgets::Place(QWidget& widget, const Control& control, std::optional<Placement>& placed)
{
    Placement placement{PixelRect(control, ClientOrigin(control)), {}, control.Showing()};
    placement.visible = placement.rect;
    // The rectangle is intersected with every ancestor except the topmost. For example, a button
    // at (10,10,100,30) in a panel at (0,0,60,60) is visible at (10,10,50,30), which gives a mask
    // of (0,0,50,30).
    for (const Control* parent = control.Parent(); parent && parent->Parent(); parent = parent->Parent())
        placement.visible &= PixelRect(*parent, ClientOrigin(*parent));
    // An unchanged placement makes no Qt calls.
    if (placed == placement)
        return;
    placed = placement;
    if (widget.geometry() != placement.rect)
        widget.setGeometry(placement.rect);
    // A fully visible widget needs no mask.
    if (placement.visible == placement.rect)
        widget.clearMask();
    else
        widget.setMask(QRegion(placement.visible.translated(-placement.rect.topLeft())));
    if (widget.isVisibleTo(widget.parentWidget()) != placement.showing)
        widget.setVisible(placement.showing);
}

void ChildWidgets::SyncButton(ButtonEntry& button)
{
    const CommandButton& control = *button.control;
    ButtonLook look{control.Caption(), control.Font(), control.Enabled()};
    // Caption, font and enabled state are touched only when the cached look differs.
    if (button.shown != look) {
        QPushButton& widget = *button.widget;
        const QString caption = ToQString(look.caption);
        if (widget.text() != caption)
            widget.setText(caption);
        SetFont(widget, look.font);
        widget.setEnabled(look.enabled);
        button.shown = std::move(look);
    }
    Place(*button.widget, control, button.placed);
}

// The text is compared with the widget's own: what the user types reaches
// the widget first.
void ChildWidgets::SyncEdit(EditEntry& edit)
{
    const TextBox& control = *edit.control;
    QLineEdit& widget = *edit.widget;
    const QString text = ToQString(control.Text());
    // setText resets the cursor and the undo history, so it runs only when the text really
    // differs.
    if (widget.text() != text)
        widget.setText(text);
    EditLook look{control.Font(), control.BackColor(), control.ForeColor()};
    if (edit.shown != look) {
        SetFont(widget, look.font);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Base, ToQColor(look.backColor));
        palette.setColor(QPalette::Text, ToQColor(look.foreColor));
        // The palette is set only when a color changed, which avoids a palette change event.
        if (widget.palette() != palette)
            widget.setPalette(palette);
        edit.shown = std::move(look);
    }
    Place(widget, control, edit.placed);
}

}  // namespace tk::qt
