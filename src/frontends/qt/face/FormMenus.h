#pragma once

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace tk {
class Form;
struct Menu;
struct MenuItem;
}  // namespace tk

namespace tk::qt {

// A window's menu bar, built from Form::Menus, each action named after its
// item. The core owns the check
// marks: a chosen item gets its mark back from the core before `choose`
// runs, and Sync shows whatever the handler made of it.
class FormMenus {
public:
    FormMenus(QMenuBar& bar, const Form& form, std::function<void(MenuItem&)> choose);

    // Captions, check marks, enabled and visible states from the core.
    void Sync();
    // The window's form is gone: no item reaches it any more.
    void Detach();

private:
    // Each menu and item with what it was last given: comparing the core's
    // plain values costs no call into Qt, at every sync.
    struct MenuEntry {
        const Menu* menu;
        QMenu* qmenu;
        std::string caption;
    };
    struct ItemEntry {
        MenuItem* item;
        QAction* action;
        std::string caption;
        bool checked = false;
        bool enabled = true;
        bool visible = true;
    };

    std::vector<MenuEntry> menus_;
    std::vector<ItemEntry> items_;
};

}  // namespace tk::qt
