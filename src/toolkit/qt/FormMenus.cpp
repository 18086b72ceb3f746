/*
 * Builds one Qt menu on the window's menu bar for each form menu and one action for each of its
 * items, keeping the core objects paired with their Qt objects. Sync copies captions, check marks,
 * enabled and visible states across, Action finds an item's action, and Detach cuts the triggered
 * connections and forgets the pairs. Choosing an item calls the supplied callback with the core
 * item.
 */
#include "toolkit/qt/FormMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/qt/Convert.h"

namespace tk::qt {

namespace {

// Only a checked item shows a check box, as on the classic desktop.
void ShowCheck(QAction& action, bool checked)
{
    // Checkability is set first because Qt ignores setChecked on an action that is not checkable.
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
        menus_.emplace_back(menu, qmenu);
        for (MenuItem* item : menu->Items) {
            QAction* action = qmenu->addAction(ToQString(item->Caption));
            items_.emplace_back(item, action);
            // The lambda keeps a copy of choose and raw pointers to the item and action, so Detach
            // must disconnect it before the form's items go.
            QObject::connect(action, &QAction::triggered, [item, action, choose] {
                // Qt flips a checkable action's state when it is triggered; resetting it from the
                // item first undoes that flip, so the mark shows the core's state until the
                // callback and a later Sync change it.
                ShowCheck(*action, item->Checked);
                choose(*item);
            });
        }
    }
    Sync();
}

void FormMenus::Sync()
{
    for (auto [menu, qmenu] : menus_) {
        const QString caption = ToQString(menu->Caption);
        if (qmenu->title() != caption)
            qmenu->setTitle(caption);
    }
    for (auto [item, action] : items_) {
        const QString caption = ToQString(item->Caption);
        if (action->text() != caption)
            action->setText(caption);
        ShowCheck(*action, item->Checked);
        action->setEnabled(item->Enabled);
        action->setVisible(item->Visible);
    }
}

void FormMenus::Detach()
{
    for (auto [item, action] : items_)
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    items_.clear();
    menus_.clear();
}

QAction* FormMenus::Action(const MenuItem& item) const
{
    for (auto [candidate, action] : items_) {
        if (candidate == &item)
            return action;
    }
    return nullptr;
}

}  // namespace tk::qt
