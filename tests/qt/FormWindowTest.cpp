/*
 * Drives the Qt front end through real windows. Each test builds forms and controls in the toolkit
 * and starts them through a tk::Application attached to a QtFace. It then acts on the resulting Qt
 * widgets, actions and windows and checks what the toolkit sees, or changes the toolkit and checks
 * the widgets. Sizes are set in twips and checked in pixels, at 15 twips a pixel. Some calls run a
 * modal loop and do not return until it ends, such as ShowModal and a message box; for those, a
 * single-shot timer queued beforehand runs inside the loop to inspect it and close it.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Widgets.h"
#include "frontends/qt/face/ChildWidgets.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormMenus.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "toolkit/Application.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Design.h"
#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/Label.h"
#include "toolkit/UserControl.h"

namespace {

// A window that notes the keys it is given.
class TestForm : public tk::Form {
public:
    // Sets the client area rather than the outer size, so pixel checks on the canvas do not depend
    // on the frame the platform adds.
    TestForm(tk::Application& app, std::string name, tk::Single clientWidth, tk::Single clientHeight)
        : tk::Form(app, std::move(name))
    {
        SetClientSize(clientWidth, clientHeight);
    }

    // Each handler records the code it receives as text and leaves it unchanged, so a test can
    // compare the whole sequence of KeyDown and KeyPress calls as one vector.
    void Form_KeyDown(int& KeyCode, int) override { keys.push_back("down " + std::to_string(KeyCode)); }
    void Form_KeyPress(int& KeyAscii) override { keys.push_back("press " + std::to_string(KeyAscii)); }

    std::vector<std::string> keys;
};

class TestSprite : public tk::UserControl {
public:
    using tk::UserControl::UserControl;

    // Sets the picture and its mask on the control's user surface, which the toolkit composes into
    // what the sprite shows; in the sprite test the mask's white columns are where the picture
    // shows.
    void Look(const tk::Picture& picture, const tk::Picture& mask)
    {
        UserSurface().Picture = picture;
        UserSurface().MaskPicture = mask;
    }
};

// A 24-bit bottom-up BMP file of the given pixels (0xRRGGBB).
template <class ColorAt>
tk::Picture Bitmap(int width, int height, ColorAt colorAt)
{
    // Each BMP row is padded to a multiple of 4 bytes: a 4-pixel row is 12 bytes and needs none,
    // while a 5-pixel row is 15 bytes and becomes 16.
    const int rowSize = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> file;
    // Appends the value little-endian in the given number of bytes, which is how BMP stores its
    // fields.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    file.push_back('B');
    file.push_back('M');
    // File size: the 14-byte file header plus the 40-byte info header make the 54 bytes that come
    // before the pixels.
    put(54 + rowSize * height, 4);
    put(0, 4);
    put(54, 4);
    // Info header: its own size, then width, a positive height (bottom-up rows), one plane, 24
    // bits per pixel, no compression, the pixel data size, the resolution and no palette.
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(rowSize * height, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // Rows are written starting from the bottom one, which is what a positive height means; the
    // resize appends the zero padding to each row.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            put(colorAt(x, y), 3);
        file.resize(file.size() + rowSize - width * 3);
    }
    return tk::Picture::Load(file);
}

class FormWindowTest : public ::testing::Test {
protected:
    // The face must know the application before any form starts. The face is declared before app,
    // so it is built first and destroyed last, and app takes it in its constructor.
    FormWindowTest() { face.Attach(app); }

    // Needs a form that has been started or loaded, because only then does the face hold a window
    // to dereference.
    tk::qt::FormWindow& Window(const tk::Form& form) const { return *face.Window(form); }

    tk::qt::QtFace face;
    tk::Application app{face};
};

TEST_F(FormWindowTest, AButtonPressReachesItsHandlerOnlyWhileTheButtonShows)
{
    TestForm form(app, "Main", 3000, 2000);
    tk::Frame panel("Panel");
    tk::CommandButton button("Go");
    form.Add(panel);
    tk::Place(panel, {300, 300, 2000, 1000});
    panel.Visible(false);
    panel.Add(button);
    tk::Place(button, {150, 150, 1200, 450});
    button.Caption("&Go");
    int presses = 0;
    button.Click = [&] { ++presses; };
    app.Start(form);

    // The button's widget exists even while its panel is hidden, and a programmatic click on it
    // must then not reach Click.
    QPushButton* widget = ButtonOf(Window(form), button);
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->isVisible());
    widget->click();
    EXPECT_EQ(presses, 0);

    panel.Visible(true);
    // Refresh pushes the core's changed state to the widgets; the check that follows relies on the
    // widget showing once it returns.
    app.Refresh();
    ASSERT_TRUE(widget->isVisible());
    // Positions are in the window's pixels. The panel's 300 twips (20 px) plus the button's 150
    // twips (10 px) give 30, and 1200 by 450 twips gives 80 by 30.
    EXPECT_EQ(widget->geometry(), QRect(30, 30, 80, 30));
    EXPECT_EQ(widget->text(), "&Go");
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    // Once the button is disabled in the core and refreshed, the widget is disabled too, and a
    // real mouse click is dropped.
    button.Enabled(false);
    app.Refresh();
    EXPECT_FALSE(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

TEST_F(FormWindowTest, KeyPreviewGivesTheWindowEnterFirstWhileAButtonHasTheFocus)
{
    TestForm form(app, "Main", 3000, 2000);
    tk::CommandButton button("Button");
    form.Add(button);
    tk::Place(button, {150, 150, 1200, 450});
    int presses = 0;
    button.Click = [&] { ++presses; };
    form.KeyPreview = true;
    app.Start(form);
    // Keys are sent to the QWindow, as the platform delivers them, so Qt routes them to the
    // focused widget.
    QWindow* window = Window(form).windowHandle();
    QPushButton* widget = ButtonOf(Window(form), button);
    ASSERT_EQ(Window(form).focusWidget(), widget) << "the first control in tab order has the focus";

    // Keypad Enter reports code 13, as Return does; with KeyPreview set, the form sees it as
    // KeyDown and KeyPress before the button does.
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.keys, (std::vector<std::string>{"down 13", "press 13"}));
    EXPECT_EQ(presses, 0) << "Enter presses only a default button";
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(presses, 1) << "the button still gets the keys the window has seen";

    form.keys.clear();
    form.KeyPreview = false;
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_TRUE(form.keys.empty()) << "without key preview the button keeps its keys";
    widget->clearFocus();
    QTest::keyClick(window, Qt::Key_Right);
    // 39 is the code the form receives for the Right key.
    EXPECT_EQ(form.keys, (std::vector<std::string>{"down 39"})) << "the window's own keys always reach it";
}

// A device that stands for keys (a gamepad) goes through the keyboard's own
// door: the same keys give the window the same KeyDown and KeyPress, and
// the focused control keeps its keys alike.
TEST_F(FormWindowTest, KeysFromAnotherDeviceReachTheWindowAsTheKeyboardsDo)
{
    TestForm form(app, "Main", 3000, 2000);
    tk::CommandButton button("Button");
    form.Add(button);
    tk::Place(button, {150, 150, 1200, 450});
    app.Start(form);
    QWindow* window = Window(form).windowHandle();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const std::vector<Case> cases{{Qt::Key_Left, Qt::NoModifier, ""},
                                  {Qt::Key_Right, Qt::NoModifier, ""},
                                  {Qt::Key_Return, Qt::NoModifier, "\r"},
                                  {Qt::Key_A, Qt::NoModifier, "a"},
                                  {Qt::Key_F1, Qt::NoModifier, ""}};
    // Every key runs once with the button focused and once with nothing focused, because the
    // focused control decides which keys are used up.
    for (bool focused : {true, false}) {
        if (focused)
            ButtonOf(Window(form), button)->setFocus();
        else
            ButtonOf(Window(form), button)->clearFocus();
        for (const Case& c : cases) {
            form.keys.clear();
            // The key first goes through the real keyboard path, recording what the form saw, and
            // then through KeyInput; the two recordings must match.
            QTest::keyClick(window, c.key, c.modifiers);
            const std::vector<std::string> typed = form.keys;
            form.keys.clear();
            const bool usedUp = face.KeyInput(c.key, c.modifiers, c.text);
            EXPECT_EQ(form.keys, typed) << "key " << c.key << (focused ? " with the button focused" : "");
            // Enter presses the focused button.
            EXPECT_EQ(usedUp, !focused || c.key == Qt::Key_Return) << "key " << c.key;
        }
    }
    // Without this check, both paths delivering nothing would let every comparison above pass.
    EXPECT_FALSE(form.keys.empty()) << "the window took keys at all";
}

TEST_F(FormWindowTest, AMenuItemKeepsTheCheckMarkTheCoreGivesIt)
{
    TestForm form(app, "Main", 3000, 2000);
    tk::Menu menu{"mnuFile", "&File", {}};
    // The item starts checked, as the assertion after Start confirms.
    tk::MenuItem sticky{"mnuSticky", "&Sticky", true, true, true, {}, {}};
    int chosen = 0;
    sticky.Click = [&] { ++chosen; };
    menu.Items = {&sticky};
    form.Menus = {&menu};
    app.Start(form);
    QAction* action = ActionOf(Window(form), sticky);
    ASSERT_TRUE(action && action->isChecked());

    // trigger toggles a checkable QAction, so the mark staying set shows the window restored the
    // core's Checked.
    action->trigger();
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(action->isChecked()) << "the handler left the mark alone";

    // A window that does not take input refuses the choice; the mark stays.
    TestForm other(app, "Other", 3000, 2000);
    // The same menu on a second window gets a QAction of its own.
    other.Menus = {&menu};
    app.Load(other);
    QAction* otherAction = ActionOf(Window(other), sticky);
    otherAction->trigger();
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(otherAction->isChecked());

    // Disabling the item in the core disables its action after a Refresh.
    sticky.Enabled = false;
    app.Refresh();
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(FormWindowTest, AModalWindowRunsANestedLoopUntilItsOkButtonUnloadsIt)
{
    TestForm owner(app, "Owner", 6000, 4500);
    tk::CommandButton open("Open");
    owner.Add(open);
    tk::Place(open, {0, 0, 1200, 450});
    TestForm dialog(app, "Dialog", 3000, 1500);
    // A window that is not sizable is fixed: its minimum and maximum sizes are equal.
    dialog.Sizable = false;
    dialog.StartUpPosition = tk::StartUpPosition::CenterOwner;
    tk::CommandButton ok("Ok");
    dialog.Add(ok);
    tk::Place(ok, {900, 900, 1200, 450});
    ok.Caption("OK");
    // Unloading the dialog ends the nested loop that ShowModal runs, so open's Click resumes and
    // sets returned.
    ok.Click = [&] { app.Unload(dialog); };
    bool returned = false;
    open.Click = [&] {
        app.ShowModal(dialog);
        returned = true;
    };
    app.Start(owner);

    bool ranInside = false;
    // ShowModal does not return until the dialog unloads, so these checks run from a timer that
    // fires inside its nested loop. A client of 3000 by 1500 twips is the 200 by 100 px canvas.
    QTimer::singleShot(20, [&] {
        ranInside = true;
        tk::qt::FormWindow* window = face.Window(dialog);
        ASSERT_TRUE(window && window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(CanvasOf(*window).size(), QSize(200, 100));
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a fixed window keeps its size";
        // With CenterOwner, the centres of the two frames must lie within 2 px of each other,
        // measured as a Manhattan distance.
        const QPoint offCentre = window->frameGeometry().center() - Window(owner).frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2);
        EXPECT_FALSE(returned);
        EXPECT_FALSE(app.PressButton(open)) << "the owner is blocked while the modal window is up";
        QTest::mouseClick(ButtonOf(*window, ok), Qt::LeftButton);
    });
    // Should the OK press go astray, the dialog still closes and the checks
    // above tell why.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] { app.Unload(dialog); });
    rescue.start(RescueMs);

    // PressButton returns only after the modal loop ends, and true means the press was taken.
    EXPECT_TRUE(app.PressButton(open));
    EXPECT_TRUE(ranInside);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(rescue.isActive()) << "the OK button unloaded the dialog";
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(face.Window(dialog), nullptr);
    // Afterwards no modal window remains, and the owner accepts keys again.
    EXPECT_TRUE(app.ModalStack().empty());
    EXPECT_TRUE(app.KeyDown(owner, tk::vbKeyRight)) << "the owner takes input again";
}

TEST_F(FormWindowTest, AMessageBoxShowsItsTextWithNewLinesAndTabsUntilOkIsPressed)
{
    TestForm form(app, "Main", 3000, 2000);
    app.Start(form);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // MsgBox blocks in a modal loop, so a zero-delay timer queued first runs inside it, reads the
    // box and presses OK.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    app.MsgBox("Kavrel\r\n\tWritten by us", tk::MsgBoxIcon::Information, "About Kavrel");
    EXPECT_EQ(title, "About Kavrel");
    // The CR LF pair reaches Qt as a single LF, and the tab is kept.
    EXPECT_EQ(text, "Kavrel\n\tWritten by us");
    EXPECT_EQ(icon, QMessageBox::Information);
}

TEST_F(FormWindowTest, SpritesShowThroughTheirMaskAboveTheLightControls)
{
    // A client of 300 by 150 twips is 20 by 10 px. The label covers its left 10 by 10 px, and the
    // sprite covers its top-left 4 by 2 px.
    TestForm form(app, "Main", 300, 150);
    form.BackColor(tk::RGB(0, 128, 0));
    tk::Label label("Label");
    TestSprite sprite("Sprite");
    // The label stands in front of the sprite, but as a light control it is
    // drawn on the window's own surface, below every windowed control.
    form.Add(label);
    tk::Place(label, {0, 0, 150, 150});
    label.BackColor(tk::RGB(0, 0, 255));
    form.Add(sprite);
    tk::Place(sprite, {0, 0, 60, 30});
    // The picture is all red, and the mask is white in columns 0 and 1 and black in columns 2 and
    // 3.
    sprite.Look(Bitmap(4, 2, [](int, int) { return 0xFF0000u; }),
                Bitmap(4, 2, [](int x, int) { return x < 2 ? 0xFFFFFFu : 0x000000u; }));
    app.Start(form);

    // grab renders the canvas together with its child widgets, so the shot shows the sprite over
    // the painted label.
    const QImage shot = CanvasOf(Window(form)).grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(255, 0, 0)) << "the sprite inside its mask";
    EXPECT_EQ(shot.pixelColor(3, 1), QColor(0, 0, 255)) << "the label through the sprite's see-through part";
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 0, 255)) << "the label";
    EXPECT_EQ(shot.pixelColor(15, 5), QColor(0, 128, 0)) << "the window's back colour";
}

}  // namespace
