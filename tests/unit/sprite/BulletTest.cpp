/*
 * Tests the Bullet sprite's saved properties and its drawing. Most tests load a tk::PropertyBag
 * through Load, which records every OnPropertyChanged name and turns a thrown tk::RuntimeError
 * into its number. Load then unhooks the callback, so setters called later in a test are not
 * recorded. The tests cover defaults for missing keys, a save-and-load round trip, the key at
 * which a bad value halts loading, and how the mask picture and BackStyle decide which pixels show
 * and take the pointer. A last test checks the published ProgId and member descriptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprite/Bullet.h"
#include "support/TestPictures.h"

namespace {

// The result of one load: the property names reported during ReadProperties, in order, and the
// number of any tk::RuntimeError it threw, or 0 when none was thrown.
struct Loaded {
    std::vector<std::string> notifications;
    int error = 0;
};

Loaded Load(Bullet& sprite, tk::PropertyBag bag)
{
    Loaded result;
    // The callback captures the local result by reference, so it must be cleared before this
    // function returns.
    sprite.OnPropertyChanged = [&](std::string_view name) { result.notifications.emplace_back(name); };
    try {
        sprite.ReadProperties(bag);
    } catch (const tk::RuntimeError& error) {
        // Only tk::RuntimeError is caught here; any other exception reaches the test framework as
        // a failure.
        result.error = error.Number();
    }
    sprite.OnPropertyChanged = nullptr;
    return result;
}

}  // namespace

// The keys are written in lower case, yet the test expects them to be applied, so key lookup must
// ignore case. Enabled, BackStyle, Acceleration and MaskColor are absent, and they read as true,
// 0, 10 and 0.
TEST(BulletProperties, ReadingAppliesDefaultsForMissingKeysWhateverTheirCase)
{
    const tk::Picture picture = SolidBmpPicture(2, 2, 0x00FF00);
    const tk::Picture mask = SolidBmpPicture(2, 2, 0xFFFFFF);
    tk::PropertyBag saved;
    saved.Set("_extentx", std::int32_t{873});
    saved.Set("_extenty", std::int32_t{714});
    saved.Set("backcolor", std::int32_t{0x123456});
    saved.Set("picture", picture);
    saved.Set("maskpicture", mask);
    Bullet sprite("Blown");
    const Loaded loaded = Load(sprite, saved);
    EXPECT_EQ(loaded.error, 0);
    EXPECT_EQ(sprite.BackColor(), 0x123456u);
    EXPECT_TRUE(sprite.Enabled());
    EXPECT_EQ(sprite.BackStyle(), 0);
    EXPECT_EQ(sprite.Acceleration(), 10);
    EXPECT_EQ(sprite.MaskColor(), 0u);
    EXPECT_EQ(sprite.Picture(), picture) << "the same object, shared";
    EXPECT_EQ(sprite.MaskPicture(), mask);
    // Only Picture and MaskPicture are reported, in that order, even though five values were read.
    EXPECT_EQ(loaded.notifications, (std::vector<std::string>{"Picture", "MaskPicture"}));
}

// WriteProperties leaves out the values that loading would give anyway. The button-face back
// colour and an acceleration of 10 are omitted, and a Picture key appears only when a picture is
// set. Black is still written, although an omitted BackColor also reads back as 0. savedKeys gives
// the bag's entries in the order they are written, for example BackColor before Picture.
TEST(BulletProperties, SaveAndLoadRoundTrip)
{
    struct Case {
        const char* what;
        tk::OleColor backColor;
        std::int16_t acceleration;
        bool withPicture;
        std::vector<std::string> savedKeys;
        tk::OleColor backColorRead;
        std::int16_t accelerationRead;
    };
    const Case cases[] = {
        {"button face is left out and reads back black", tk::vbButtonFace, 10, false, {}, 0, 10},
        {"black is saved", 0, 10, false, {"BackColor"}, 0, 10},
        {"another colour is saved", 0x00FF8080, 10, true, {"BackColor", "Picture"}, 0x00FF8080, 10},
        {"a negative acceleration is kept", tk::vbButtonFace, -7, false, {"Acceleration"}, 0, -7},
        {"the lowest acceleration is kept", tk::vbButtonFace, -32768, false, {"Acceleration"}, 0, -32768},
        {"acceleration 10 is left out", tk::vbButtonFace, 10, true, {"Picture"}, 0, 10},
    };
    for (const Case& c : cases) {
        Bullet original("Picture1", 0);
        original.InitProperties();
        original.BackColor(c.backColor);
        original.Acceleration(c.acceleration);
        if (c.withPicture)
            original.Picture(SolidBmpPicture(1, 1, 0x0000FF));
        tk::PropertyBag bag;
        original.WriteProperties(bag);
        std::vector<std::string> keys;
        for (const auto& entry : bag.Entries())
            keys.push_back(entry.name);
        EXPECT_EQ(keys, c.savedKeys) << c.what;

        Bullet copy("Picture1", 0);
        const Loaded loaded = Load(copy, bag);
        EXPECT_EQ(loaded.error, 0) << c.what;
        EXPECT_EQ(copy.BackColor(), c.backColorRead) << c.what;
        EXPECT_EQ(copy.Acceleration(), c.accelerationRead) << c.what;
        // Converting a tk::Picture to bool tells whether a picture is held.
        EXPECT_EQ(static_cast<bool>(copy.Picture()), c.withPicture) << c.what;
        EXPECT_EQ(loaded.notifications, (std::vector<std::string>{"Picture", "MaskPicture"}))
            << c.what << ": raised with no picture too";
    }
}

// The cases show the order in which keys are read: BackColor, BackStyle, Picture, Acceleration,
// MaskColor. A bad value stops the load at its key, so every later key, MaskColor included, keeps
// its initial value. Values 40000 and 70000 do not fit in 16 bits, which gives Overflow.
TEST(BulletProperties, ABadValueStopsTheLoadAtItsKey)
{
    struct Case {
        const char* key;
        tk::Variant value;
        int error;
        bool backColorApplied;
        bool pictureApplied;
    };
    const Case cases[] = {
        {"Acceleration", std::int32_t{40000}, tk::Err::Overflow, true, true},
        {"Acceleration", std::string("fast"), tk::Err::TypeMismatch, true, true},
        {"Picture", std::int32_t{5}, tk::Err::TypeMismatch, true, false},
        {"Picture", tk::Blob{{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}}, tk::Err::InvalidPicture, true, false},
        {"BackStyle", std::int32_t{70000}, tk::Err::Overflow, true, false},
        {"BackColor", std::string("blue"), tk::Err::TypeMismatch, false, false},
    };
    for (const Case& c : cases) {
        tk::PropertyBag bag;
        bag.Set("BackColor", std::int32_t{0x0000FF});
        bag.Set("Picture", SolidBmpPicture(1, 1, 0xFFFFFF));
        bag.Set("MaskColor", std::int32_t{0x00FF00});
        // For the BackColor and Picture cases, this value must replace the good one set above, or
        // those cases could not fail.
        bag.Set(c.key, c.value);
        Bullet sprite("BulletPic");
        const Loaded loaded = Load(sprite, bag);
        EXPECT_EQ(loaded.error, c.error) << c.key;
        EXPECT_EQ(sprite.BackColor() == 0x0000FFu, c.backColorApplied) << c.key;
        EXPECT_EQ(static_cast<bool>(sprite.Picture()), c.pictureApplied) << c.key;
        EXPECT_EQ(sprite.MaskColor(), 0u) << c.key << ": the load stopped before it";
    }
}

// Each setter reports its own name, in call order. The composite taken after Refresh must still
// match the one taken before.
TEST(BulletProperties, LetsNotifyAndAccelerationChangesNothingOnScreen)
{
    Bullet sprite("Blown");
    sprite.Move(0, 0);
    sprite.Width(30);
    sprite.Height(30);
    sprite.MaskPicture(SolidBmpPicture(2, 2, 0xFFFFFF));
    sprite.Picture(SolidBmpPicture(2, 2, 0x00FF00));
    const tk::PixelImage before = sprite.Composite();
    std::vector<std::string> seen;
    sprite.OnPropertyChanged = [&](std::string_view name) { seen.emplace_back(name); };
    sprite.Acceleration(99);
    sprite.BackColor(0x010203);
    sprite.Enabled(false);
    sprite.BackStyle(0);
    sprite.MaskColor(0);
    sprite.Refresh();
    EXPECT_EQ(seen, (std::vector<std::string>{"Acceleration", "BackColor", "Enabled", "BackStyle", "MaskColor"}));
    EXPECT_EQ(sprite.Composite().argb, before.argb);
}

// Where the mask pixel is black, which equals MaskColor 0, the output pixel is 0 and no pointer is
// taken. At index 5 the GIF pixel is transparent, so the back colour shows. OLE colour 0x0000FF
// holds red in its low byte, so it appears as ARGB 0xFFFF0000. Point (3, 0) lies outside the
// 3-pixel width.
TEST(BulletSurface, ShowsAndTakesThePointerOnlyWhereTheMaskDiffersFromTheMaskColour)
{
    // A 3 × 2 mask: white, black, white / black, white, white.
    const tk::Picture mask = BmpPicture(3, 2, {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF});
    // The picture has no pixel of its own at (2, 1): the back colour shows.
    const tk::Picture picture = GifPicture(3, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, -1});
    Bullet sprite("Picture1", 0);
    sprite.Width(45);
    sprite.Height(30);
    sprite.BackColor(0x0000FF);
    sprite.MaskColor(0);
    sprite.MaskPicture(mask);
    sprite.Picture(picture);
    sprite.BackStyle(0);
    const tk::PixelImage shown = sprite.Composite();
    ASSERT_EQ(shown.width, 3);
    ASSERT_EQ(shown.height, 2);
    const std::vector<std::uint32_t> expected{0xFFFF0000, 0, 0xFFFF0000, 0, 0xFF00FF00, 0xFFFF0000};
    EXPECT_EQ(shown.argb, expected) << "back colour &H0000FF is red";
    EXPECT_TRUE(sprite.TakesPointerAt(0, 0));
    EXPECT_FALSE(sprite.TakesPointerAt(1, 0));
    EXPECT_FALSE(sprite.TakesPointerAt(3, 0));

    // With BackStyle 1 the mask no longer matters: pixel 1 gets the picture's red, and pixel 5
    // gets the red back colour.
    sprite.BackStyle(1);
    EXPECT_TRUE(sprite.TakesPointerAt(1, 0));
    EXPECT_EQ(sprite.Composite().argb[1], 0xFFFF0000u) << "opaque: picture over the back colour everywhere";
    EXPECT_EQ(sprite.Composite().argb[5], 0xFFFF0000u);
}

// A member with no description, Acceleration here, gives an empty string.
TEST(BulletProperties, PublishesItsNameAndMemberDescriptions)
{
    EXPECT_STREQ(Bullet::ProgId, "Kavrel.Bullet");
    EXPECT_EQ(Bullet::Description("Refresh"), "Forces a complete repaint of a object.");
    EXPECT_EQ(Bullet::Description("MaskPicture"),
              "Returns/sets the picture that specifies the clickable/drawable area of the control when BackStyle is 0 "
              "(transparent).");
    EXPECT_EQ(Bullet::Description("Acceleration"), "");
}
