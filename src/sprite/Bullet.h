#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/Color.h"
#include "toolkit/Picture.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/UserControl.h"

// The sprite: a picture cut out by its mask, so that the shape and not the
// rectangle shows over the black game window. The shot, the explosion and
// every target are instances. Its properties pass straight through to its
// surface, except Acceleration, a plain stored number that nothing uses.
class Bullet : public tk::UserControl {
public:
    // The name under which the control is registered.
    static constexpr const char* ProgId = "Kavrel.Bullet";

    Bullet(std::string name, int index = -1);

    // The one-line description each public member carries in the control's
    // published type information; empty for a member without one.
    static std::string_view Description(std::string_view member);

    tk::OleColor BackColor() const;
    void BackColor(tk::OleColor New_BackColor);
    bool Enabled() const;
    void Enabled(bool New_Enabled);
    std::int16_t BackStyle() const;
    void BackStyle(std::int16_t New_BackStyle);
    void Refresh();
    tk::Picture Picture() const;
    void Picture(const tk::Picture& New_Picture);
    std::int16_t Acceleration() const;
    void Acceleration(std::int16_t New_Acceleration);
    void InitProperties() override;
    void ReadProperties(tk::PropertyBag& PropBag) override;
    void WriteProperties(tk::PropertyBag& PropBag) override;
    tk::OleColor MaskColor() const;
    void MaskColor(tk::OleColor New_MaskColor);
    tk::Picture MaskPicture() const;
    void MaskPicture(const tk::Picture& New_MaskPicture);

private:
    std::int16_t m_Acceleration = 0;
};
