/*
 * Snapshots what a Form's client area draws itself (frames, labels, shapes, images, picture boxes,
 * user-control sprites) as a flat list in painting order. It then compares two snapshots to find
 * the region to repaint. Take fills a Scene from a form; Clear leaves an unattached, empty one.
 * Changes diffs a before and an after Scene. Collect lists the non-windowed children before the
 * windowed ones, each group walked from the end of the child list. A frame's contents follow right
 * after it.
 */
#include "toolkit/qt/Scene.h"

#include <algorithm>

#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"
#include "toolkit/UserControl.h"
#include "toolkit/qt/Convert.h"

namespace tk::qt {

namespace {

using Kind = DrawnControl::Kind;

// Fills in the kind and look of a control drawn on the client area; false
// for the real widgets.
bool Describe(const Control& control, DrawnControl& drawn)
{
    // Fields a branch does not set keep their default, so they still compare equal between scenes.
    ControlLook& look = drawn.look;
    if (auto* frame = dynamic_cast<const Frame*>(&control)) {
        drawn.kind = Kind::Frame;
        look.back = frame->BackColor;
        look.border = frame->Border;
        // A borderless frame keeps no caption in its look, so changing its caption causes no
        // repaint.
        if (frame->Border)
            look.text = frame->Caption;
    } else if (auto* label = dynamic_cast<const Label*>(&control)) {
        drawn.kind = Kind::Label;
        look.text = label->Caption();
        look.font = label->Font;
        look.fore = label->ForeColor;
        look.back = label->BackColor;
        look.opaque = label->Opaque;
        look.alignment = static_cast<int>(label->Alignment);
        look.autoSize = label->AutoSize;
    } else if (auto* shape = dynamic_cast<const Shape*>(&control)) {
        drawn.kind = Kind::Shape;
        look.lineWidth = shape->BorderWidth;
        look.fore = shape->BorderColor;
        look.opaque = shape->BackOpaque;
        look.back = shape->BackColor;
    } else if (auto* image = dynamic_cast<const Image*>(&control)) {
        drawn.kind = Kind::Image;
        look.picture = image->Picture;
    } else if (auto* box = dynamic_cast<const PictureBox*>(&control)) {
        drawn.kind = Kind::PictureBox;
        look.picture = box->Picture();
        look.back = box->BackColor;
        look.border = box->Border;
    } else if (auto* sprite = dynamic_cast<const UserControl*>(&control)) {
        drawn.kind = Kind::Sprite;
        const UserControlSurface& surface = sprite->Surface();
        look.picture = surface.Picture;
        look.mask = surface.MaskPicture;
        look.back = surface.BackColor;
        look.key = surface.MaskColor;
        // Any non-zero BackStyle counts as opaque.
        look.opaque = surface.BackStyle != 0;
    } else {
        // Controls of other kinds are left out, and so is anything inside them, since only frames
        // are descended into.
        return false;
    }
    return true;
}

void Collect(const Container& container, QPoint origin, QRect clip, std::vector<DrawnControl>& out)
{
    const auto& children = container.Children();
    // The first pass takes non-windowed children and the second takes windowed ones. Within each
    // pass, children are taken from last to first.
    for (bool windowed : {false, true}) {
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if ((*child)->Windowed() != windowed || !(*child)->Visible())
                continue;
            DrawnControl drawn;
            if (!Describe(**child, drawn))
                continue;
            drawn.control = *child;
            drawn.rect = PixelRect(**child, origin);
            // The area is the normalised rect cut to the parent's visible area. For example, a
            // child of width 150 at x 0 in a frame whose area spans x 10 to 110 is cut to x 10 to
            // 110.
            drawn.area = drawn.rect.normalized() & clip;
            out.push_back(std::move(drawn));
            // Uses out.back() because drawn has been moved from. The frame's top-left becomes the
            // children's origin and its area becomes their clip.
            if (auto* frame = dynamic_cast<const Frame*>(*child))
                Collect(*frame, out.back().rect.topLeft(), out.back().area, out);
        }
    }
}

}  // namespace

void Scene::Take(const Form& form, QSize clientSize)
{
    attached = true;
    size = clientSize;
    backColor = form.BackColor;
    controls.clear();
    // The client area is both the origin and the clip for the form's own children.
    Collect(form, QPoint(), QRect(QPoint(), clientSize), controls);
}

void Scene::Clear()
{
    attached = false;
    backColor = 0;
    controls.clear();
}

QRegion Changes(const Scene& before, const Scene& after)
{
    // A change of attachment, size or back colour repaints the union of both whole client areas.
    if (before.attached != after.attached || before.size != after.size || before.backColor != after.backColor)
        return QRegion(QRect(QPoint(), before.size)) + QRect(QPoint(), after.size);

    // For each control of `after`, its place in `before`; most keep the
    // place they had in the painting order.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> match(after.controls.size(), none);
    std::vector<bool> kept(before.controls.size(), false);
    for (std::size_t j = 0; j < after.controls.size(); ++j) {
        const Control* control = after.controls[j].control;
        // Uses the same index when the order is unchanged; otherwise it searches the whole before
        // list.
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
    // Worked example: before [A, B, C] and after [B, A] give A rank 0 and B rank 1. In the after
    // loop, B at rank 0 differs from its old 1, and A at rank 1 differs from its old 0, so the
    // areas of both are repainted.
    for (std::size_t i = 0, rank = 0; i < before.controls.size(); ++i) {
        if (kept[i])
            rankBefore[i] = rank++;
    }

    QRegion changed;
    // A control that is gone repaints the area it covered.
    for (std::size_t i = 0; i < before.controls.size(); ++i) {
        if (!kept[i])
            changed += before.controls[i].area;
    }
    for (std::size_t j = 0, rank = 0; j < after.controls.size(); ++j) {
        const DrawnControl& now = after.controls[j];
        if (match[j] == none) {
            changed += now.area;
            continue;
        }
        const DrawnControl& was = before.controls[match[j]];
        // A kept control that looks the same and has the same rank adds nothing. Otherwise both
        // its old and its new area are repainted.
        if (!(was == now) || rankBefore[match[j]] != rank) {
            changed += was.area;
            changed += now.area;
        }
        ++rank;
    }
    return changed;
}

}  // namespace tk::qt
