#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/Control.h"
#include "toolkit/Font.h"
#include "toolkit/Picture.h"
#include "toolkit/UserControl.h"

namespace tk {
class Form;
}  // namespace tk

namespace tk::web {

// The CSS font a control's font shows in: the design's serif is the page's
// own subset of a metric-compatible free serif.
std::string CssFont(const Font& font);

// The windows as the page draws them, as JSON:
//   {"forms":[{"name","caption","modal","width","height" (client pixels),
//              "back","pointer","menus":[{"caption","items":[{"name",
//              "caption","checked","enabled","visible","shortcut"}]}],
//              "items":[…drawn on the canvas, back to front…],
//              "widgets":[…buttons and text boxes…]}]}
// A window's menus, and each of its items, that are as the last scene
// showing it gave them are 0 (a target standing still, the menus most of
// the time): the page keeps the last scene, and a window shown again after
// a scene without it is described whole.
// Pictures go to the page once each, by id, before the first scene that
// uses them, and are forgotten when no control holds them any more.
// A control's look is described again only when the toolkit marks it
// changed (and a custom control's when its size changes), as the native
// face keeps what it draws: the game describes its scene 60 times a second.
class WebScene {
public:
    // `forms` in the order they show, the main window first.
    std::string Describe(const std::vector<const Form*>& forms, const std::vector<const Form*>& modal);
    // What of the controls changed since the last sync.
    void Changed(const std::vector<ControlChange>& changes);
    // A window went: its controls' looks are forgotten.
    void Forget()
    {
        looks_.clear();
        headings_.clear();
        sent_.clear();
    }

private:
    // The look of `control` as the members of its item (without its place),
    // described again when it changed.
    const std::string& LookOf(const Control& control, int width, int height);
    struct Heading;
    // A window's members before its menus and items, written again when
    // they changed.
    const Heading& HeadingOf(const Form& form, bool modal, int width, int height);
    int PictureId(const Picture& picture);
    int SpriteId(const Control& sprite);
    void ReleaseComposite(int id);
    void ForgetUnused();

    struct Sent {
        Picture picture;
        int id;
    };
    // A composite sent, and how many custom controls show it.
    struct SharedComposite {
        PixelImage pixels;
        int users = 0;
    };
    // A custom control's composite as sent, and what it was made from.
    struct SentSprite {
        UserControlSurface surface;
        int width = 0;
        int height = 0;
        int id = 0;
    };
    struct Look {
        std::string members;
        int width = 0;
        int height = 0;
    };
    std::map<const PixelImage*, Sent> pictures_;
    std::map<const Control*, SentSprite> sprites_;
    std::map<int, SharedComposite> composites_;
    std::unordered_map<const Control*, Look> looks_;
    // A window's members before its items (name, caption, size, colour)
    // and its menus as JSON text, and the plain text of the values they were
    // written from: menus are plain fields the toolkit does not mark.
    struct Heading {
        std::string values;
        std::string members;
        std::string menus;
    };
    std::unordered_map<const Form*, Heading> headings_;
    // What the last scene gave of each window it showed.
    struct SentForm {
        std::string menus;
        std::vector<std::string> items;
    };
    std::unordered_map<const Form*, SentForm> sent_;
    int nextId_ = 1;
};

}  // namespace tk::web
