/*
 * Checks when a form's resize handler runs and what sizes it sees, using a form that logs its
 * outer and client size at each call. One test shows a window frameless, lets the platform add a
 * border, and checks that the handler runs again with the new outer size. The other resizes a
 * window while a modal one is up, and checks that the handler runs once, after the modal window
 * has gone.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Widgets.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "toolkit/Application.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Design.h"
#include "toolkit/Form.h"

namespace {

// A window that notes the outer and client size its resize handler sees.
class SizedForm : public tk::Form {
public:
    struct Seen {
        tk::Single width, height, scaleWidth, scaleHeight;
        // Defaulted equality lets whole sightings be compared; PrintTo below prints them when they
        // differ.
        bool operator==(const Seen&) const = default;
    };

    SizedForm(tk::Application& app, std::string name, tk::Single clientWidth, tk::Single clientHeight)
        : tk::Form(app, std::move(name))
    {
        SetClientSize(clientWidth, clientHeight);
    }

    void Form_Resize() override { seen.push_back({Width(), Height(), ScaleWidth(), ScaleHeight()}); }

    std::vector<Seen> seen;
};

void PrintTo(const SizedForm::Seen& s, std::ostream* os)
{
    *os << "outer " << s.width << "x" << s.height << ", client " << s.scaleWidth << "x" << s.scaleHeight;
}

class ResizeDeliveryTest : public ::testing::Test {
protected:
    ResizeDeliveryTest() { face.Attach(app); }

    tk::qt::FormWindow& Window(const tk::Form& form) const { return *face.Window(form); }

    // The form's outer size as the window shows it now, in twips.
    static SizedForm::Seen Showing(const tk::qt::FormWindow& window)
    {
        const QSize outer = window.frameGeometry().size();
        const QSize client = CanvasOf(window).size();
        // Sizes come in pixels and are turned into the form's units at 15 to a pixel.
        return {outer.width() * 15.0f, outer.height() * 15.0f, client.width() * 15.0f, client.height() * 15.0f};
    }

    tk::qt::QtFace face;
    tk::Application app{face};
};

// A window manager draws its border after the window is mapped: the window
// opens without one here, and gets it as it is next moved.
TEST_F(ResizeDeliveryTest, AFrameLearnedAfterShowingRunsTheResizeHandlerAgainWithTheTrueOuterSize)
{
    SizedForm form(app, "Main", 3000, 2000);
    // Loading first gives the form a window whose flags can be set before it is shown.
    app.Load(form);
    Window(form).setWindowFlag(Qt::FramelessWindowHint);
    app.Start(form);
    QApplication::processEvents();
    ASSERT_FALSE(form.seen.empty());
    const SizedForm::Seen first = form.seen.back();
    ASSERT_EQ(first, Showing(Window(form)));

    QWindow* handle = Window(form).windowHandle();
    handle->setFlags(handle->flags() & ~Qt::FramelessWindowHint);
    handle->setPosition(handle->position() + QPoint(7, 5));
    QApplication::processEvents();
    const SizedForm::Seen framed = Showing(Window(form));
    ASSERT_NE(framed, first) << "the platform drew no border: nothing to learn";
    EXPECT_EQ(framed.scaleWidth, first.scaleWidth) << "the client area kept its size";
    EXPECT_EQ(form.seen.back(), framed) << "the last resize handler saw the frame";
    EXPECT_EQ(form.Width(), framed.width);
    EXPECT_EQ(form.Height(), framed.height);

    const std::size_t handled = form.seen.size();
    handle->setPosition(handle->position() + QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_EQ(form.seen.size(), handled) << "a move that leaves the frame alone is no resize";
}

// The core refuses a resize while a modal window is up; the resize handler
// gets the size the window has once that window is gone, and only once.
TEST_F(ResizeDeliveryTest, AWindowResizedBehindAModalOneGetsItsResizeWhenTheModalWindowCloses)
{
    SizedForm owner(app, "Owner", 6000, 4500);
    tk::CommandButton open("Open");
    owner.Add(open);
    tk::Place(open, {0, 0, 1200, 450});
    SizedForm dialog(app, "Dialog", 3000, 1500);
    dialog.Sizable = false;
    open.Click = [&] { app.ShowModal(dialog); };
    app.Start(owner);
    QApplication::processEvents();
    const std::size_t before = owner.seen.size();

    bool ranInside = false;
    // This zero-delay timer fires inside the modal wait that PressButton starts through the click,
    // once the dialog is up.
    QTimer::singleShot(0, [&] {
        ranInside = true;
        // 60 by 30 pixels more than the 400x300 client that 6000x4500 in the form's units makes.
        Window(owner).resize(Window(owner).size() + QSize(60, 30));
        QApplication::processEvents();
        EXPECT_EQ(owner.seen.size(), before) << "no handler runs behind the modal window";
        EXPECT_EQ(owner.ScaleWidth(), 6000.0f);
        // Unloading the dialog ends the modal wait, so PressButton returns.
        app.Unload(dialog);
    });
    QTimer rescue;
    rescue.setSingleShot(true);
    // Unloads the dialog after RescueMs, so the modal wait ends even if the single shot never ran.
    QObject::connect(&rescue, &QTimer::timeout, [&] { app.Unload(dialog); });
    rescue.start(RescueMs);
    ASSERT_TRUE(app.PressButton(open));
    ASSERT_TRUE(ranInside);
    // One more round of events delivers the resize held back behind the modal window.
    QApplication::processEvents();

    ASSERT_EQ(owner.seen.size(), before + 1);
    EXPECT_EQ(owner.seen.back(), Showing(Window(owner)));
    // The client grew by 60x30 pixels: (400 + 60) × 15 = 6900 and (300 + 30) × 15 = 4950.
    EXPECT_EQ(owner.ScaleWidth(), (400 + 60) * 15.0f);
    EXPECT_EQ(owner.ScaleHeight(), (300 + 30) * 15.0f);
}

}  // namespace
