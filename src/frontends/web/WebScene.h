#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/Font.h"
#include "toolkit/Picture.h"

namespace tk {
class Control;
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
// Pictures go to the page once each, by id, before the first scene that
// uses them, and are forgotten when no control holds them any more.
class WebScene {
public:
    // `forms` in the order they show, the main window first.
    std::string Describe(const std::vector<const Form*>& forms, const std::vector<const Form*>& modal);

private:
    int PictureId(const Picture& picture);
    int SpriteId(const Control& sprite);
    void ForgetUnused();

    struct Sent {
        Picture picture;
        int id;
    };
    struct SentSprite {
        std::vector<std::uint32_t> key;
        int id;
    };
    std::map<const PixelImage*, Sent> pictures_;
    std::map<const Control*, SentSprite> sprites_;
    int nextId_ = 1;
};

}  // namespace tk::web
