#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tk {

// An item of a window's menu bar. An ampersand in the caption marks its
// access key.
struct MenuItem {
    std::string Name;
    std::string Caption;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    // A key that chooses the item from anywhere in its window, such as
    // "F1"; empty for none.
    std::string Shortcut;
    std::function<void()> Click;
};

// A menu of the menu bar, holding its items in order.
struct Menu {
    std::string Name;
    std::string Caption;
    std::vector<MenuItem*> Items;
};

}  // namespace tk
