/*
 * Checks that a form's canvas repaints only what changed and still matches a full painting. The
 * fixture builds one form of overlapping controls: a label, a shape outline, two blocks, and a
 * frame holding a third block. It drives the core with app.Refresh and lets Qt process the
 * repaints. It then either reads the paint regions a PaintLog recorded or compares the pixels on
 * screen with a fresh grab of the canvas. Positions are in units of which 15 make a pixel, so 450
 * is 30 pixels.
 */
#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "Widgets.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "toolkit/Application.h"
#include "toolkit/Design.h"
#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Label.h"
#include "toolkit/Shape.h"
#include "toolkit/UserControl.h"

// Regions print as their rectangles.
static void PrintTo(const QRegion& region, std::ostream* out)
{
    // Used by gtest when a QRegion assertion fails; a region of one rectangle prints as, e.g.,
    // (10,30 30x30).
    for (const QRect& rect : region)
        *out << "(" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << ")";
}

namespace {

// The first pixel in which two pictures of the client area differ, empty for
// none.
std::string FirstDifference(const QImage& shown, const QImage& fresh)
{
    if (shown.size() != fresh.size())
        return "the sizes differ";
    // Row by row, so the difference reported is the topmost, then the leftmost.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return QStringLiteral("(%1,%2) shows %3 where a full painting has %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(shown.pixel(x, y)).name(), QColor(fresh.pixel(x, y)).name())
                    .toStdString();
        }
    }
    return {};
}

class PlainForm : public tk::Form {
public:
    PlainForm(tk::Application& app) : tk::Form(app, "Main") { SetClientSize(3000, 2000); }
};

// A sprite painted all over in one colour.
class Block : public tk::UserControl {
public:
    Block(std::string name, tk::OleColor color) : tk::UserControl(std::move(name))
    {
        UserSurface().BackStyle = 1;
        UserSurface().BackColor = color;
    }
};

// The regions of the paint events a widget gets.
class PaintLog : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// A window whose client area is repainted piece by piece, compared with a
// painting of the whole client area from scratch after every change.
class RepaintTest : public ::testing::Test {
protected:
    RepaintTest()
    {
        face.Attach(app);
        form.BackColor(tk::RGB(0, 64, 0));
        form.Add(label);
        // In pixels, the label covers 0,0 100x20, the target sits at 10,30 30x30, and the panel at
        // 100,70 90x60 holds its child at 60,20 60x20.
        tk::Place(label, {0, 0, 1500, 300});
        label.Caption("Score : 0");
        label.BackColor(tk::RGB(0, 0, 160));
        label.ForeColor(tk::RGB(255, 255, 128));
        form.Add(outline);
        tk::Place(outline, {450, 150, 900, 600});
        outline.BorderWidth(2);
        outline.BorderColor(tk::RGB(255, 0, 0));
        form.Add(cover);
        tk::Place(cover, {1200, 450, 450, 450});
        form.Add(target);
        tk::Place(target, {150, 450, 450, 450});
        form.Add(panel);
        tk::Place(panel, {1500, 1050, 1350, 900});
        panel.Border(false);
        panel.BackColor(tk::RGB(0, 0, 96));
        panel.Add(inner);
        tk::Place(inner, {900, 300, 900, 300});
        app.Start(form);
        // The log is on from the first show; Repaints clears it before each check.
        canvas().installEventFilter(&log);
        Settle();
    }

    tk::qt::FormCanvas& canvas() const { return CanvasOf(*face.Window(form)); }

    // Lets the window repaint whatever it has asked to.
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The core's change handled: the face syncs the window, which repaints.
    std::vector<QRegion> Repaints()
    {
        log.regions.clear();
        app.Refresh();
        Settle();
        return log.regions;
    }

    // What the window shows now, as left by its repaints.
    QImage Shown() const
    {
        tk::qt::FormWindow& window = *face.Window(form);
        const QPoint at = canvas().mapTo(&window, QPoint());
        // The screen's own pixels at the canvas, so anything a partial repaint left stale shows,
        // unlike in a widget grab.
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), canvas().width(), canvas().height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The client area painted whole, from the controls as they are.
    QImage Fresh()
    {
        // grab paints the whole canvas anew, and that painting reaches the log, so the log is
        // cleared.
        const QImage image = canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
        log.regions.clear();
        return image;
    }

    tk::qt::QtFace face;
    tk::Application app{face};
    PlainForm form{app};
    tk::Label label{"Label"};
    tk::Shape outline{"Outline"};
    Block cover{"Cover", tk::RGB(255, 255, 0)};
    Block target{"Target", tk::RGB(255, 0, 0)};
    tk::Frame panel{"Panel"};
    Block inner{"Inner", tk::RGB(255, 255, 255)};
    PaintLog log;
};

TEST_F(RepaintTest, AnUnchangedFrameAsksForNoRepaintAndAChangeOnlyForWhereItWasAndIs)
{
    // Nothing has changed since the constructor settled.
    EXPECT_TRUE(Repaints().empty());

    // The target in pixels before and after moving from 150,450 to 300,600: at 10,30 and then
    // 20,40, each 30x30.
    const QRect wasAt(10, 30, 30, 30);
    const QRect nowAt(20, 40, 30, 30);
    target.Move(300, 600);
    std::vector<QRegion> repaints = Repaints();
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_TRUE((QRegion(wasAt) + nowAt - repaints[0]).isEmpty()) << "the old and the new place";
    EXPECT_TRUE((repaints[0] - (wasAt | nowAt)).isEmpty()) << "and nothing far from them";
    EXPECT_TRUE(Repaints().empty());

    // A panel carries its children along.
    panel.Move(1650, 1050);
    repaints = Repaints();
    ASSERT_EQ(repaints.size(), 1u);
    // The panel, 90x60, moves from 100,70 to 110,70; old and new places together span 100 to 200
    // across, hence 100,70 100x60.
    EXPECT_EQ(repaints[0], QRegion(100, 70, 100, 60));

    // Changes far apart are repainted apart, not with all that lies between;
    // a panel's child is repainted only where the panel shows it.
    target.Move(150, 450);
    inner.Move(900, 450);
    repaints = Repaints();
    ASSERT_EQ(repaints.size(), 1u);
    // The inner block, at 170,90 60x20 inside the panel now at 110,70, moves down to 170,100;
    // clipped at the panel's right edge at 200, its old and new places give 170,90 30x30.
    EXPECT_TRUE((QRegion(wasAt) + nowAt + QRect(170, 90, 30, 30) - repaints[0]).isEmpty());
    // 205,100 is in the child's new place but right of the panel; 100,75 lies between the target
    // and the panel.
    EXPECT_FALSE(repaints[0].contains(QPoint(205, 100))) << "outside the panel";
    EXPECT_FALSE(repaints[0].contains(QPoint(100, 75)));
}

TEST_F(RepaintTest, NothingIsLeftBehindAndTheStackingOrderHoldsInWhatIsRepainted)
{
    // Before any change, what is on screen must already equal a full painting.
    ASSERT_EQ(FirstDifference(Shown(), Fresh()), "") << "the first painting";
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"the target steps right", [&] { target.Move(target.Left() + 150, target.Top()); }},
        {"the target crosses the label and the outline", [&] { target.Move(600, 60); }},
        {"the target slides under the cover", [&] { target.Move(1050, 600); }},
        {"the target comes to the front", [&] { target.ZOrder(0); }},
        {"the cover comes to the front again", [&] { cover.ZOrder(0); }},
        {"the caption changes", [&] { label.Caption("Score : 120"); }},
        {"the label narrows", [&] { label.Width(900); }},
        {"the outline thickens", [&] { outline.BorderWidth(4); }},
        {"the target goes into the panel's place", [&] { target.Move(1800, 1200); }},
        {"the panel comes to the front", [&] { panel.ZOrder(0); }},
        {"the panel's child moves half out of it", [&] { inner.Move(900, 750); }},
        {"the panel moves", [&] { panel.Move(1200, 900); }},
        {"the panel hides", [&] { panel.Visible(false); }},
        {"the target hides", [&] { target.Visible(false); }},
        {"the target shows again elsewhere",
         [&] {
             target.Move(0, 1500);
             target.Visible(true);
         }},
        {"a repaint comes between a change and its sync",
         [&] {
             // The target at 1500,150, which is 100,10 in pixels, is painted there by repaint; it
             // then moves away before the face syncs.
             target.Move(1500, 150);
             canvas().repaint(100, 10, 30, 30);
             target.Move(0, 1500);
         }},
        {"the window's back colour changes", [&] { form.BackColor(tk::RGB(40, 40, 40)); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        Repaints();
        // ASSERT stops at the first failing change, since every later change would start from a
        // wrong screen.
        ASSERT_EQ(FirstDifference(Shown(), Fresh()), "") << what;
    }
}

}  // namespace
