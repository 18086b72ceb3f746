#include "frontends/web/WebScene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "frontends/web/Page.h"
#include "toolkit/Color.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Menu.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"
#include "toolkit/TextBox.h"
#include "toolkit/Units.h"
#include "toolkit/UserControl.h"

namespace tk::web {

namespace {

using Json = nlohmann::ordered_json;

int ToPixels(Single twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

std::string CssColor(OleColor color)
{
    const OleColor c = ResolveColor(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

Box Intersect(Box a, Box b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Where a control stands on its window's client area, in pixels, its
// rectangle turned the right way round.
Box Place(const Control& control, Box origin)
{
    Box box{origin.x + ToPixels(control.Left()), origin.y + ToPixels(control.Top()), ToPixels(control.Width()),
            ToPixels(control.Height())};
    if (box.w < 0) {
        box.x += box.w;
        box.w = -box.w;
    }
    if (box.h < 0) {
        box.y += box.h;
        box.h = -box.h;
    }
    return box;
}

Json BoxJson(Box box)
{
    return Json::array({box.x, box.y, box.w, box.h});
}

Json MenusJson(const Form& form)
{
    Json menus = Json::array();
    for (const Menu* menu : form.Menus) {
        Json items = Json::array();
        for (const MenuItem* item : menu->Items) {
            items.push_back({{"name", item->Name},
                             {"caption", item->Caption},
                             {"checked", item->Checked},
                             {"enabled", item->Enabled},
                             {"visible", item->Visible},
                             {"shortcut", item->Shortcut}});
        }
        menus.push_back({{"name", menu->Name}, {"caption", menu->Caption}, {"items", std::move(items)}});
    }
    return menus;
}

}  // namespace

std::string CssFont(const Font& font)
{
    const int pixels = std::max(1, static_cast<int>(std::lround(font.Size * 4.0f / 3.0f)));
    return std::string(font.Italic ? "italic " : "") + (font.Bold() ? "bold " : "") + std::to_string(pixels) +
           "px \"Kavrel Serif\", serif";
}

int WebScene::PictureId(const Picture& picture)
{
    if (!picture)
        return 0;
    auto [entry, added] = pictures_.try_emplace(&picture.Pixels(), Sent{picture, 0});
    if (added) {
        entry->second.id = nextId_++;
        const PixelImage& pixels = picture.Pixels();
        kavrel_page_picture(entry->second.id, pixels.width, pixels.height, pixels.argb.data());
    }
    return entry->second.id;
}

int WebScene::SpriteId(const Control& sprite)
{
    PixelImage pixels = static_cast<const UserControl&>(sprite).Composite();
    std::vector<std::uint32_t> key = pixels.argb;
    key.push_back(static_cast<std::uint32_t>(pixels.width));
    SentSprite& sent = sprites_[&sprite];
    if (sent.id == 0 || sent.key != key) {
        if (sent.id != 0)
            kavrel_page_forget_picture(sent.id);
        sent.id = nextId_++;
        sent.key = std::move(key);
        kavrel_page_picture(sent.id, pixels.width, pixels.height, pixels.argb.data());
    }
    return sent.id;
}

void WebScene::ForgetUnused()
{
    for (auto entry = pictures_.begin(); entry != pictures_.end();) {
        if (entry->second.picture.UseCount() == 1) {
            kavrel_page_forget_picture(entry->second.id);
            entry = pictures_.erase(entry);
        } else {
            ++entry;
        }
    }
}

namespace {

// The controls drawn on the canvas (back to front: each container's light
// controls below its windowed ones, a panel's children right after it) and
// the buttons and text boxes the page shows as its own elements.
struct Collector {
    WebScene& scene;
    std::function<int(const Picture&)> picture;
    std::function<int(const Control&)> sprite;
    Json items = Json::array();
    Json widgets = Json::array();

    void Collect(const Container& container, Box origin, Box clip)
    {
        const auto& children = container.Children();
        for (bool windowed : {false, true}) {
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                const Control& control = **child;
                if (control.Windowed() != windowed || !control.Visible())
                    continue;
                const Box box = Place(control, origin);
                const Box area = Intersect(box, clip);
                Json item = Describe(control);
                if (item.is_null())
                    continue;
                item["box"] = BoxJson(box);
                item["clip"] = BoxJson(area);
                const bool widget = control.Kind() == ControlKind::CommandButton ||
                                    control.Kind() == ControlKind::TextBox;
                (widget ? widgets : items).push_back(std::move(item));
                if (control.Kind() == ControlKind::Frame)
                    Collect(static_cast<const Frame&>(control), box, area);
            }
        }
    }

    Json Describe(const Control& control)
    {
        switch (control.Kind()) {
        case ControlKind::UserControl: return {{"kind", "sprite"}, {"picture", sprite(control)}};
        case ControlKind::Label: {
            const auto& label = static_cast<const Label&>(control);
            return {{"kind", "label"},
                    {"text", label.Caption()},
                    {"font", CssFont(label.Font())},
                    {"underline", label.Font().Underline},
                    {"fore", CssColor(label.ForeColor())},
                    {"back", label.Opaque() ? Json(CssColor(label.BackColor())) : Json(nullptr)},
                    {"align", static_cast<int>(label.Alignment())},
                    {"wrap", !label.AutoSize()}};
        }
        case ControlKind::Frame: {
            const auto& frame = static_cast<const Frame&>(control);
            return {{"kind", "frame"},
                    {"back", CssColor(frame.BackColor())},
                    {"border", frame.Border()},
                    {"text", frame.Border() ? frame.Caption() : std::string()}};
        }
        case ControlKind::Shape: {
            const auto& shape = static_cast<const Shape&>(control);
            return {{"kind", "shape"},
                    {"line", shape.BorderWidth()},
                    {"fore", CssColor(shape.BorderColor())},
                    {"back", shape.BackOpaque() ? Json(CssColor(shape.BackColor())) : Json(nullptr)}};
        }
        case ControlKind::Image:
            return {{"kind", "image"}, {"picture", picture(static_cast<const Image&>(control).Picture())}};
        case ControlKind::PictureBox: {
            const auto& box = static_cast<const PictureBox&>(control);
            return {{"kind", "picturebox"},
                    {"picture", picture(box.Picture())},
                    {"back", CssColor(box.BackColor())},
                    {"border", box.Border()}};
        }
        case ControlKind::CommandButton: {
            const auto& button = static_cast<const CommandButton&>(control);
            return {{"kind", "button"},
                    {"name", button.Name()},
                    {"caption", button.Caption()},
                    {"font", CssFont(button.Font())},
                    {"enabled", button.Enabled()},
                    {"tab", button.TabIndex}};
        }
        case ControlKind::TextBox: {
            const auto& box = static_cast<const TextBox&>(control);
            return {{"kind", "textbox"},
                    {"name", box.Name()},
                    {"text", box.Text()},
                    {"font", CssFont(box.Font())},
                    {"fore", CssColor(box.ForeColor())},
                    {"back", CssColor(box.BackColor())},
                    {"maxLength", box.MaxLength()},
                    {"tab", box.TabIndex}};
        }
        case ControlKind::Form:
        case ControlKind::Timer: break;
        }
        return nullptr;
    }
};

}  // namespace

std::string WebScene::Describe(const std::vector<const Form*>& forms, const std::vector<const Form*>& modal)
{
    Json described = Json::array();
    for (const Form* form : forms) {
        Collector collector{*this, [this](const Picture& p) { return PictureId(p); },
                            [this](const Control& c) { return SpriteId(c); }};
        const Box client{0, 0, ToPixels(form->ScaleWidth()), ToPixels(form->ScaleHeight())};
        collector.Collect(*form, Box{}, client);
        const bool isModal = std::find(modal.begin(), modal.end(), form) != modal.end();
        described.push_back({{"name", form->Name()},
                             {"caption", form->Caption()},
                             {"modal", isModal},
                             {"width", client.w},
                             {"height", client.h},
                             {"back", CssColor(form->BackColor())},
                             {"pointer", form->MousePointer() == MousePointer::Custom ? "none" : "default"},
                             {"menus", MenusJson(*form)},
                             {"items", std::move(collector.items)},
                             {"widgets", std::move(collector.widgets)}});
    }
    ForgetUnused();
    return Json{{"forms", std::move(described)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tk::web
