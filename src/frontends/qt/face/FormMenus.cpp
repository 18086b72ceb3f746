/*
 * Builds one QMenu per core menu and one QAction per item, and keeps in each entry the values last
 * handed to Qt. Sync compares the core's values with those entries and calls into Qt only where
 * one differs. Actions reach the core through `choose`, until Detach cuts them off.
 */
#include "frontends/qt/face/FormMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "frontends/qt/face/Convert.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"

namespace tk::qt {

namespace {

// Only a checked item shows a check box, as on the classic desktop.
void ShowCheck(QAction& action, bool checked)
{
    // Each setter is called only when its state differs.
    if (action.isCheckable() != checked)
        action.setCheckable(checked);
    if (action.isChecked() != checked)
        action.setChecked(checked);
}

}  // namespace

FormMenus::FormMenus(QMenuBar& bar, const Form& form, std::function<void(MenuItem&)> choose)
{
    for (const Menu* menu : form.Menus) {
        QMenu* qmenu = bar.addMenu(ToQString(menu->Caption));
        menus_.push_back({menu, qmenu, menu->Caption});
        for (MenuItem* item : menu->Items) {
            QAction* action = qmenu->addAction(ToQString(item->Caption));
            action->setObjectName(ToQString(item->Name));
            // An item with no shortcut text gets none; the text is parsed as a QKeySequence.
            if (!item->Shortcut.empty())
                action->setShortcut(QKeySequence(ToQString(item->Shortcut)));
            // The entry starts with the opposite of each checked, enabled and visible state, so
            // the Sync at the end of the constructor pushes all three into Qt once.
            items_.push_back({item, action, item->Caption, !item->Checked, !item->Enabled, !item->Visible});
            // Qt may already have toggled a checkable action on trigger, so the core's own mark is
            // put back before the handler runs; the handler's change shows at the next Sync.
            QObject::connect(action, &QAction::triggered, [item, action, choose] {
                ShowCheck(*action, item->Checked);
                choose(*item);
            });
        }
    }
    Sync();
}

void FormMenus::Sync()
{
    for (MenuEntry& entry : menus_) {
        if (entry.caption != entry.menu->Caption) {
            entry.caption = entry.menu->Caption;
            entry.qmenu->setTitle(ToQString(entry.caption));
        }
    }
    for (ItemEntry& entry : items_) {
        const MenuItem& item = *entry.item;
        QAction& action = *entry.action;
        if (entry.caption != item.Caption) {
            entry.caption = item.Caption;
            action.setText(ToQString(entry.caption));
        }
        if (entry.checked != item.Checked) {
            entry.checked = item.Checked;
            ShowCheck(action, item.Checked);
        }
        if (entry.enabled != item.Enabled) {
            entry.enabled = item.Enabled;
            action.setEnabled(item.Enabled);
        }
        if (entry.visible != item.Visible) {
            entry.visible = item.Visible;
            action.setVisible(item.Visible);
        }
    }
}

void FormMenus::Detach()
{
    // Disconnecting drops the lambdas that hold item pointers, so no later trigger reaches a gone
    // form; the emptied lists make Sync a no-op.
    for (const ItemEntry& entry : items_)
        QObject::disconnect(entry.action, &QAction::triggered, nullptr, nullptr);
    items_.clear();
    menus_.clear();
}

}  // namespace tk::qt
