/*
 * Implements the sprite control's members. Each property getter reads the control's surface, and
 * each setter writes it and reports the change under the property's name; the exception is
 * Acceleration, which is kept in m_Acceleration. InitProperties gives a new control its defaults,
 * while ReadProperties and WriteProperties load and save every property through a property bag,
 * using the constants above for missing and omitted entries. Description answers from a fixed
 * table.
 */
#include "sprite/Bullet.h"

namespace {

// Defaults of the saved form: what a missing entry reads as, and the value
// that is left out when saving.
constexpr std::int32_t BackColorReadDefault = 0;
// BackColor is the only property with different defaults for reading and writing; every other
// property uses one constant for both.
constexpr std::int32_t BackColorWriteDefault = static_cast<std::int32_t>(tk::vbButtonFace);
constexpr bool EnabledDefault = true;
constexpr std::int16_t BackStyleDefault = 0;
constexpr std::int16_t AccelerationDefault = 10;
constexpr std::int32_t MaskColorDefault = 0;

// One row of the table: a member name and its text, both string literals, so the views never
// dangle.
struct MemberDescription {
    std::string_view member;
    std::string_view description;
};

// Acceleration has no row, so Description("Acceleration") is empty.
constexpr MemberDescription Descriptions[] = {
    {"BackColor", "Returns/sets the background color used to display text and graphics in an object."},
    {"Enabled", "Returns/sets a value that determines whether an object can respond to user-generated events."},
    {"BackStyle", "Indicates whether a Label or the background of a Shape is transparent or opaque."},
    {"Refresh", "Forces a complete repaint of a object."},
    {"Picture", "Returns/sets a graphic to be displayed in a control."},
    {"MaskColor", "Returns/sets the color that specifies transparent areas in the MaskPicture."},
    {"MaskPicture",
     "Returns/sets the picture that specifies the clickable/drawable area of the control when BackStyle is 0 "
     "(transparent)."},
};

}  // namespace

// A linear search with an exact, case-sensitive match: "backcolor" finds nothing and yields an
// empty view.
std::string_view Bullet::Description(std::string_view member)
{
    for (const MemberDescription& entry : Descriptions) {
        if (entry.member == member)
            return entry.description;
    }
    return {};
}

Bullet::Bullet(std::string name, int index) : tk::UserControl(std::move(name), index) {}

tk::OleColor Bullet::BackColor() const
{
    return Surface().BackColor;
}

void Bullet::BackColor(tk::OleColor New_BackColor)
{
    UserSurface().BackColor = New_BackColor;
    // Reports the change under the property's own name; every setter below follows the same
    // pattern.
    PropertyChanged("BackColor");
}

bool Bullet::Enabled() const
{
    return Surface().Enabled;
}

void Bullet::Enabled(bool New_Enabled)
{
    UserSurface().Enabled = New_Enabled;
    PropertyChanged("Enabled");
}

std::int16_t Bullet::BackStyle() const
{
    return Surface().BackStyle;
}

void Bullet::BackStyle(std::int16_t New_BackStyle)
{
    UserSurface().BackStyle = New_BackStyle;
    PropertyChanged("BackStyle");
}

void Bullet::Refresh()
{
    // Repaints through the surface; no property value changes.
    RefreshSurface();
}

tk::Picture Bullet::Picture() const
{
    return Surface().Picture;
}

void Bullet::Picture(const tk::Picture& New_Picture)
{
    UserSurface().Picture = New_Picture;
    PropertyChanged("Picture");
}

std::int16_t Bullet::Acceleration() const
{
    return m_Acceleration;
}

void Bullet::Acceleration(std::int16_t New_Acceleration)
{
    m_Acceleration = New_Acceleration;
    PropertyChanged("Acceleration");
}

// Only Acceleration is set here; the surface properties keep whatever the surface starts with.
void Bullet::InitProperties()
{
    m_Acceleration = AccelerationDefault;
}

// Each value is applied as soon as it is read, so a value that cannot be
// converted stops the load there with the earlier ones already in place.
void Bullet::ReadProperties(tk::PropertyBag& PropBag)
{
    // Surface fields are assigned directly, so these values raise no PropertyChanged. Picture and
    // MaskPicture go through their setters and do raise it.
    UserSurface().BackColor =
        static_cast<tk::OleColor>(tk::ToLong(PropBag.ReadProperty("BackColor", BackColorReadDefault)));
    UserSurface().Enabled = tk::ToBoolean(PropBag.ReadProperty("Enabled", EnabledDefault));
    UserSurface().BackStyle = tk::ToInteger(PropBag.ReadProperty("BackStyle", BackStyleDefault));
    Picture(tk::ToPicture(PropBag.ReadProperty("Picture", tk::Variant{})));
    // A missing entry reads as AccelerationDefault, 10, which is the same value InitProperties
    // gives.
    m_Acceleration = tk::ToInteger(PropBag.ReadProperty("Acceleration", AccelerationDefault));
    UserSurface().MaskColor =
        static_cast<tk::OleColor>(tk::ToLong(PropBag.ReadProperty("MaskColor", MaskColorDefault)));
    MaskPicture(tk::ToPicture(PropBag.ReadProperty("MaskPicture", tk::Variant{})));
}

// Each value is passed with its default, so a new control's Acceleration of 10 is left out of the
// bag.
void Bullet::WriteProperties(tk::PropertyBag& PropBag)
{
    PropBag.WriteProperty("BackColor", static_cast<std::int32_t>(Surface().BackColor), BackColorWriteDefault);
    PropBag.WriteProperty("Enabled", Surface().Enabled, EnabledDefault);
    PropBag.WriteProperty("BackStyle", Surface().BackStyle, BackStyleDefault);
    PropBag.WriteProperty("Picture", Surface().Picture, tk::Variant{});
    PropBag.WriteProperty("Acceleration", m_Acceleration, AccelerationDefault);
    PropBag.WriteProperty("MaskColor", static_cast<std::int32_t>(Surface().MaskColor), MaskColorDefault);
    PropBag.WriteProperty("MaskPicture", Surface().MaskPicture, tk::Variant{});
}

tk::OleColor Bullet::MaskColor() const
{
    return Surface().MaskColor;
}

void Bullet::MaskColor(tk::OleColor New_MaskColor)
{
    UserSurface().MaskColor = New_MaskColor;
    PropertyChanged("MaskColor");
}

tk::Picture Bullet::MaskPicture() const
{
    return Surface().MaskPicture;
}

void Bullet::MaskPicture(const tk::Picture& New_MaskPicture)
{
    UserSurface().MaskPicture = New_MaskPicture;
    PropertyChanged("MaskPicture");
}
