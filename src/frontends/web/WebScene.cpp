/*
 * Turns the shown forms into the JSON scene the page draws, with caches so that unchanged parts
 * cost little. Describe walks each form with a Collector, which asks LookOf for each control's
 * cached look text and adds its pixel box and clip; HeadingOf caches the form's own members and
 * menus. Pictures and custom-control composites get page ids through PictureId and SpriteId. They
 * are sent to the page while the looks are built, so before the scene text is returned. Per form,
 * sent_ holds what the last scene gave, so repeated menus and items go as 0, while Changed and
 * Forget drop cached looks.
 */
#include "frontends/web/WebScene.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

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

// Twips to the nearest whole pixel, with halves rounded away from zero (lround).
int ToPixels(Single twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

std::string CssColor(OleColor color)
{
    // The colour is resolved first, then written as lowercase #rrggbb: red 255, green 128 and blue
    // 0 give #ff8000. Eight bytes hold the seven characters and the terminator.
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
    // No overlap gives an empty box, not a negative one: {0,0,10,10} and {20,0,5,5} give left 20
    // and right 10, so width 0.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Where a control stands on its window's client area, in pixels, its
// rectangle turned the right way round.
Box Place(const Control& control, Box origin)
{
    Box box{origin.x + ToPixels(control.Left()), origin.y + ToPixels(control.Top()), ToPixels(control.Width()),
            ToPixels(control.Height())};
    // A negative width stands left of the anchor: left 100 with width -30 becomes x 70 with width
    // 30.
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

void AppendBox(std::string& text, Box box)
{
    text += '[';
    text += std::to_string(box.x);
    text += ',';
    text += std::to_string(box.y);
    text += ',';
    text += std::to_string(box.w);
    text += ',';
    text += std::to_string(box.h);
    text += ']';
}

std::string Text(const Json& value)
{
    // Compact output, where invalid UTF-8 in captions is replaced instead of making dump throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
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
    // Points become CSS pixels at 96 per inch, so 12 points give 16 px; the minimum is 1, so 0.3
    // points still gives 1 px.
    const int pixels = std::max(1, static_cast<int>(std::lround(font.Size * 4.0f / 3.0f)));
    return std::string(font.Italic ? "italic " : "") + (font.Bold() ? "bold " : "") + std::to_string(pixels) +
           "px \"Kavrel Serif\", serif";
}

int WebScene::PictureId(const Picture& picture)
{
    // An empty picture is id 0, which is never handed out because ids start at 1.
    if (!picture)
        return 0;
    // Keyed by the pixel data's address, so pictures sharing pixels share one id, and only the
    // first use sends the pixels. The entry keeps its own Picture, which ForgetUnused counts on.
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
    // Only called for controls of kind UserControl.
    const auto& control = static_cast<const UserControl&>(sprite);
    const int width = ToPixels(control.Width()), height = ToPixels(control.Height());
    SentSprite& sent = sprites_[&sprite];
    // With the same surface and the same pixel size as last sent, the page already has this
    // composite.
    if (sent.id != 0 && sent.surface == control.Surface() && sent.width == width && sent.height == height)
        return sent.id;
    // The old composite loses this user first, so it is forgotten if no other control shows it.
    if (sent.id != 0)
        ReleaseComposite(sent.id);
    PixelImage pixels = control.Composite();
    // Controls that look alike (the targets of a row) share one picture.
    auto alike = std::find_if(composites_.begin(), composites_.end(), [&pixels](const auto& entry) {
        const PixelImage& other = entry.second.pixels;
        return other.width == pixels.width && other.height == pixels.height && other.argb == pixels.argb;
    });
    // Alike means the same size and every pixel equal; only a new look gets a new id and is sent.
    if (alike == composites_.end()) {
        const int id = nextId_++;
        kavrel_page_picture(id, pixels.width, pixels.height, pixels.argb.data());
        alike = composites_.emplace(id, SharedComposite{std::move(pixels), 0}).first;
    }
    // Counts this control among the composite's users, for ReleaseComposite.
    ++alike->second.users;
    sent = {control.Surface(), width, height, alike->first};
    return sent.id;
}

void WebScene::ReleaseComposite(int id)
{
    auto entry = composites_.find(id);
    // Ids that are no longer kept are ignored.
    if (entry != composites_.end() && --entry->second.users == 0) {
        kavrel_page_forget_picture(id);
        composites_.erase(entry);
    }
}

void WebScene::Changed(const std::vector<ControlChange>& changes)
{
    for (const ControlChange& change : changes) {
        // Only a changed look drops the cached text, so the next scene describes that control
        // again.
        if (Has(change.what, Change::Look))
            looks_.erase(change.control);
    }
}

void WebScene::ForgetUnused()
{
    for (auto entry = pictures_.begin(); entry != pictures_.end();) {
        // A count of 1 means only this entry still holds the picture.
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
// the buttons and text boxes the page shows as its own elements, as JSON
// text: each item, and the list of widgets.
struct Collector {
    // Gives a control's look members, or an empty string for one the page does not show.
    std::function<const std::string&(const Control&, Box)> look;
    std::vector<std::string> items;
    std::string widgets;

    void Collect(const Container& container, Box origin, Box clip)
    {
        const auto& children = container.Children();
        // All light controls of a container go before its windowed ones, and each pass walks the
        // children from last to first.
        for (bool windowed : {false, true}) {
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                const Control& control = **child;
                if (control.Windowed() != windowed || !control.Visible())
                    continue;
                const Box box = Place(control, origin);
                const std::string& members = look(control, box);
                // An empty look is a control DescribeLook gives null for, such as a timer, so it
                // gets no item.
                if (members.empty())
                    continue;
                // The part of the control inside its container's visible area; a frame passes this
                // on as its children's clip.
                const Box area = Intersect(box, clip);
                const bool widget = control.Kind() == ControlKind::CommandButton ||
                                    control.Kind() == ControlKind::TextBox;
                std::string item = "{";
                item += members;
                item += ",\"box\":";
                AppendBox(item, box);
                item += ",\"clip\":";
                AppendBox(item, area);
                item += '}';
                // Buttons and text boxes go to the widgets, joined with commas, not to the canvas
                // items.
                if (!widget)
                    items.push_back(std::move(item));
                else
                    widgets += (widgets.empty() ? "" : ",") + item;
                // A frame's children follow it at once, placed from its corner and clipped by it.
                if (control.Kind() == ControlKind::Frame)
                    Collect(static_cast<const Frame&>(control), box, area);
            }
        }
    }
};

// A control's look as JSON, null for a control the page does not show.
Json DescribeLook(const Control& control, const std::function<int(const Picture&)>& picture,
                  const std::function<int(const Control&)>& sprite)
{
    switch (control.Kind()) {
    case ControlKind::UserControl: return {{"kind", "sprite"}, {"picture", sprite(control)}};
    // A transparent label has a null back, and wrapping is on unless the label sizes itself.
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
    // A frame's caption is sent only when the frame has a border.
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
    // Forms, timers and any kind not handled above are not shown.
    return nullptr;
}

}  // namespace

const std::string& WebScene::LookOf(const Control& control, int width, int height)
{
    // A button's or text box's tab index is a plain field the toolkit does
    // not mark: they are described every time (only dialogs have them).
    const bool marked = control.Kind() != ControlKind::CommandButton && control.Kind() != ControlKind::TextBox;
    // A custom control's composite depends on its pixel size, so a new size describes it again.
    const bool sized = control.Kind() == ControlKind::UserControl;
    auto [entry, added] = looks_.try_emplace(&control);
    Look& look = entry->second;
    // A look is described the first time, every time for buttons and text boxes, and on resizing
    // for custom controls; otherwise the cached text stands until Changed erases it.
    if (added || !marked || (sized && (look.width != width || look.height != height))) {
        const Json described = DescribeLook(
            control, [this](const Picture& p) { return PictureId(p); },
            [this](const Control& c) { return SpriteId(c); });
        // The object's members, without its braces: the place is added to them.
        const std::string text = described.is_null() ? std::string("{}") : Text(described);
        // The braces are stripped, so {"kind":"label"} leaves "kind":"label", and a null look's {}
        // leaves nothing.
        look.members = text.substr(1, text.size() - 2);
        look.width = width;
        look.height = height;
    }
    return look.members;
}

const WebScene::Heading& WebScene::HeadingOf(const Form& form, bool modal, int width, int height)
{
    // The plain text of every value the heading depends on; the JSON is rewritten only when this
    // text differs or the JSON was never made.
    std::string values = form.Name() + '\n' + form.Caption() + '\n' + std::to_string(modal) + ' ' +
                         std::to_string(width) + ' ' + std::to_string(height) + ' ' + std::to_string(form.BackColor()) +
                         ' ' + std::to_string(form.MousePointer() == MousePointer::Custom) + '\n';
    for (const Menu* menu : form.Menus) {
        values += menu->Name + '\n' + menu->Caption + '\n';
        for (const MenuItem* item : menu->Items) {
            values += item->Name + '\n' + item->Caption + '\n' + item->Shortcut + '\n';
            // An item's three flags are packed into one digit (checked 1, enabled 2, visible 4),
            // so an item that is enabled and visible but unchecked is 6.
            values += static_cast<char>('0' + item->Checked + 2 * item->Enabled + 4 * item->Visible);
        }
    }
    Heading& heading = headings_[&form];
    if (heading.members.empty() || heading.values != values) {
        const Json header{{"name", form.Name()},
                          {"caption", form.Caption()},
                          {"modal", modal},
                          {"width", width},
                          {"height", height},
                          {"back", CssColor(form.BackColor())},
                          {"pointer", form.MousePointer() == MousePointer::Custom ? "none" : "default"}};
        heading.members = Text(header);
        // The closing brace is dropped so Describe can go on with the menus and items.
        heading.members.pop_back();
        heading.menus = Text(MenusJson(form));
        heading.values = std::move(values);
    }
    return heading;
}

std::string WebScene::Describe(const std::vector<const Form*>& forms, const std::vector<const Form*>& modal)
{
    // A window left out of this scene is described whole when it shows again.
    std::erase_if(sent_, [&forms](const auto& entry) {
        return std::find(forms.begin(), forms.end(), entry.first) == forms.end();
    });
    std::string described = "{\"forms\":[";
    for (const Form* form : forms) {
        Collector collector;
        collector.look = [this](const Control& control, Box box) -> const std::string& {
            return LookOf(control, box.w, box.h);
        };
        const Box client{0, 0, ToPixels(form->ScaleWidth()), ToPixels(form->ScaleHeight())};
        // Controls are placed from the client area's corner and clipped to it.
        collector.Collect(*form, Box{}, client);
        const bool isModal = std::find(modal.begin(), modal.end(), form) != modal.end();
        if (form != forms.front())
            described += ',';
        const Heading& heading = HeadingOf(*form, isModal, client.w, client.h);
        SentForm& sent = sent_[form];
        described += heading.members;
        described += ",\"menus\":";
        // A window new to sent_ has empty menus recorded, which never equal a dumped array, so its
        // first menus go whole.
        if (sent.menus == heading.menus) {
            described += '0';
        } else {
            described += heading.menus;
            sent.menus = heading.menus;
        }
        described += ",\"items\":[";
        // A window new to the scene has none sent: it is given whole.
        const bool patch = sent.items.size() == collector.items.size();
        for (std::size_t index = 0; index < collector.items.size(); ++index) {
            if (index > 0)
                described += ',';
            described += patch && sent.items[index] == collector.items[index]
                             ? std::string_view("0")
                             : std::string_view(collector.items[index]);
        }
        sent.items = std::move(collector.items);
        described += "],\"widgets\":[";
        // Widgets are always sent whole.
        described += collector.widgets;
        described += "]}";
    }
    // Checked once per scene; a picture dropped here and shown again later is sent again under a
    // new id.
    ForgetUnused();
    return described + "]}";
}

}  // namespace tk::web
