#include "frontends/qt/face/Scene.h"

#include <algorithm>
#include <cstdint>

#include "frontends/qt/face/Convert.h"
#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"
#include "toolkit/UserControl.h"

namespace tk::qt {

namespace {

// Fills in the look of a control drawn on the client area; false for the
// real widgets and the timers.
bool Describe(const Control& control, ControlLook& look)
{
    switch (control.Kind()) {
    case ControlKind::UserControl: look.surface = static_cast<const UserControl&>(control).Surface(); return true;
    case ControlKind::Label: {
        const auto& label = static_cast<const Label&>(control);
        look.text = label.Caption();
        look.font = label.Font();
        look.fore = label.ForeColor();
        look.back = label.BackColor();
        look.opaque = label.Opaque();
        look.alignment = static_cast<int>(label.Alignment());
        look.autoSize = label.AutoSize();
        return true;
    }
    case ControlKind::Frame: {
        const auto& frame = static_cast<const Frame&>(control);
        look.back = frame.BackColor();
        look.border = frame.Border();
        look.text = frame.Border() ? frame.Caption() : std::string();
        return true;
    }
    case ControlKind::Shape: {
        const auto& shape = static_cast<const Shape&>(control);
        look.lineWidth = shape.BorderWidth();
        look.fore = shape.BorderColor();
        look.opaque = shape.BackOpaque();
        look.back = shape.BackColor();
        return true;
    }
    case ControlKind::Image: look.picture = static_cast<const Image&>(control).Picture(); return true;
    case ControlKind::PictureBox: {
        const auto& box = static_cast<const PictureBox&>(control);
        look.picture = box.Picture();
        look.back = box.BackColor();
        look.border = box.Border();
        return true;
    }
    case ControlKind::Form:
    case ControlKind::CommandButton:
    case ControlKind::TextBox:
    case ControlKind::Timer: return false;
    }
    return false;
}

std::uint64_t NextRevision()
{
    static std::uint64_t last = 0;
    return ++last;
}

void Place(DrawnControl& drawn)
{
    drawn.rect = PixelRect(*drawn.control, drawn.origin);
    drawn.area = drawn.rect.normalized() & drawn.clip;
}

void Collect(const Container& container, QPoint origin, QRect clip, std::vector<DrawnControl>& out)
{
    const auto& children = container.Children();
    for (bool windowed : {false, true}) {
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if ((*child)->Windowed() != windowed || !(*child)->Visible())
                continue;
            DrawnControl drawn;
            if (!Describe(**child, drawn.look))
                continue;
            drawn.control = *child;
            drawn.kind = (*child)->Kind();
            drawn.revision = NextRevision();
            drawn.origin = origin;
            drawn.clip = clip;
            Place(drawn);
            out.push_back(std::move(drawn));
            if (out.back().kind == ControlKind::Frame)
                Collect(static_cast<const Frame&>(**child), out.back().rect.topLeft(), out.back().area, out);
        }
    }
}

std::int64_t Area(const QRect& rect)
{
    return std::int64_t{rect.width()} * rect.height();
}

// The region of the rectangles, with any two of them joined into the
// rectangle around them while that adds no more than a small square of
// pixels: a region of many small rectangles costs more to build, repaint
// and send to the display than a few more pixels do. A control's old and
// new places, one step apart, become one rectangle; so do targets flying
// in a bunch.
QRegion Simplified(std::vector<QRect> rects)
{
    constexpr std::int64_t slack = 64 * 64;
    for (std::size_t i = 0; i < rects.size();) {
        bool joined = false;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const QRect both = rects[i] | rects[j];
            if (Area(both) <= Area(rects[i]) + Area(rects[j]) + slack) {
                rects[i] = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
        }
        // A grown rectangle may now take in one it passed over before.
        i = joined ? 0 : i + 1;
    }
    QRegion region;
    for (const QRect& rect : rects)
        region += rect;
    return region;
}

}  // namespace

void Scene::Take(const Form& form, QSize clientSize)
{
    attached = true;
    size = clientSize;
    backColor = form.BackColor();
    controls.clear();
    Collect(form, QPoint(), QRect(QPoint(), clientSize), controls);
}

bool Scene::TakesInPlace(const std::vector<ControlChange>& changes)
{
    for (const ControlChange& change : changes) {
        const ControlKind kind = change.control->Kind();
        if (Has(change.what, Change::Order) || (kind == ControlKind::Form && Has(change.what, Change::Look)) ||
            (kind == ControlKind::Frame && Has(change.what, Change::Place)))
            return false;
    }
    return true;
}

QRegion Scene::Update(const std::vector<ControlChange>& changes)
{
    std::vector<QRect> changed;
    for (const ControlChange& change : changes) {
        if (!Has(change.what, Change::Place | Change::Look))
            continue;
        auto drawn = std::ranges::find(controls, change.control, &DrawnControl::control);
        if (drawn == controls.end())
            continue;
        const QRect before = drawn->area;
        const QSize size = drawn->rect.size();
        if (Has(change.what, Change::Place))
            Place(*drawn);
        if (Has(change.what, Change::Look)) {
            drawn->look = {};
            Describe(*change.control, drawn->look);
        }
        if (Has(change.what, Change::Look) || drawn->rect.size() != size)
            drawn->revision = NextRevision();
        // A look marked changed is repainted even when it compares equal:
        // a custom control may ask for its surface to be repainted.
        if (drawn->area == before && !Has(change.what, Change::Look))
            continue;
        // A control that moved a step overlaps where it was: one rectangle
        // around both, as the region would join them anyway.
        if (before.intersects(drawn->area))
            changed.push_back(before | drawn->area);
        else {
            if (!before.isEmpty())
                changed.push_back(before);
            if (!drawn->area.isEmpty())
                changed.push_back(drawn->area);
        }
    }
    return Simplified(std::move(changed));
}

void Scene::Clear()
{
    attached = false;
    backColor = 0;
    controls.clear();
}

QRegion Changes(const Scene& before, const Scene& after)
{
    if (before.attached != after.attached || before.size != after.size || before.backColor != after.backColor)
        return QRegion(QRect(QPoint(), before.size)) + QRect(QPoint(), after.size);

    // For each control of `after`, its place in `before`; most keep the
    // place they had in the painting order.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> match(after.controls.size(), none);
    std::vector<bool> kept(before.controls.size(), false);
    for (std::size_t j = 0; j < after.controls.size(); ++j) {
        const Control* control = after.controls[j].control;
        if (j < before.controls.size() && before.controls[j].control == control) {
            match[j] = j;
        } else {
            auto found = std::ranges::find(before.controls, control, &DrawnControl::control);
            if (found != before.controls.end())
                match[j] = static_cast<std::size_t>(found - before.controls.begin());
        }
        if (match[j] != none)
            kept[match[j]] = true;
    }
    // Ranks in the painting order among the controls in both scenes: of two
    // controls that changed their order, at least one changed its rank.
    std::vector<std::size_t> rankBefore(before.controls.size(), 0);
    for (std::size_t i = 0, rank = 0; i < before.controls.size(); ++i) {
        if (kept[i])
            rankBefore[i] = rank++;
    }

    std::vector<QRect> changed;
    auto add = [&changed](QRect area) {
        if (!area.isEmpty())
            changed.push_back(area);
    };
    for (std::size_t i = 0; i < before.controls.size(); ++i) {
        if (!kept[i])
            add(before.controls[i].area);
    }
    for (std::size_t j = 0, rank = 0; j < after.controls.size(); ++j) {
        const DrawnControl& now = after.controls[j];
        if (match[j] == none) {
            add(now.area);
            continue;
        }
        const DrawnControl& was = before.controls[match[j]];
        if (!(was == now) || rankBefore[match[j]] != rank) {
            add(was.area);
            add(now.area);
        }
        ++rank;
    }
    return Simplified(std::move(changed));
}

}  // namespace tk::qt
