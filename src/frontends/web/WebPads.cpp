/*
 * Turns the page's Gamepad API readings into the keyboard strokes they stand for. Read feeds each
 * pad's standard buttons and left stick to PadHolds, which reports presses and releases, including
 * those of pads gone since the last read. Each press becomes a stroke through StrokeFor for the
 * player's place, and KeyRepeat adds the repeats due for a held key. StrokeName gives the names
 * the page delivers the strokes by.
 */
#include "frontends/web/WebPads.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

namespace tk::web {

namespace {

using player::PadHolds;

// The Gamepad API's standard mapping: which button is where, and the left
// stick's two axes.
struct Button {
    std::size_t index;
    PadHolds::Source source;
};
// Indices into the standard mapping's buttons array: 0 is the bottom face button, 9 is start, and
// 12 to 15 are the d-pad's up, down, left and right.
constexpr Button Buttons[] = {{0, PadHolds::South},    {9, PadHolds::Start},    {12, PadHolds::PadUp},
                              {13, PadHolds::PadDown}, {14, PadHolds::PadLeft}, {15, PadHolds::PadRight}};
constexpr std::size_t StickX = 0;
constexpr std::size_t StickY = 1;

player::PadPlace PlaceNamed(const std::string& name)
{
    if (name == "menu")
        return player::PadPlace::Menu;
    if (name == "dialog")
        return player::PadPlace::Dialog;
    // Any other place, or a missing one, is taken as the game itself.
    return player::PadPlace::Game;
}

double Axis(const nlohmann::json& axes, std::size_t index)
{
    // A missing or non-numeric axis reads as centred, 0.
    return index < axes.size() && axes[index].is_number() ? axes[index].get<double>() : 0.0;
}

}  // namespace

std::vector<player::PadStroke> WebPads::Read(const nlohmann::json& state, double now)
{
    std::vector<player::PadEvent> events;
    std::set<int> seen;
    for (const nlohmann::json& pad : state.value("pads", nlohmann::json::array())) {
        const int index = pad.value("index", 0);
        seen.insert(index);
        const nlohmann::json buttons = pad.value("buttons", nlohmann::json::array());
        for (const Button& button : Buttons) {
            // Only a boolean true counts as held; a missing index or any other value is a release.
            const bool held = button.index < buttons.size() && buttons[button.index].is_boolean() &&
                              buttons[button.index].get<bool>();
            holds_.Hold(index, button.source, held, events);
        }
        const nlohmann::json axes = pad.value("axes", nlohmann::json::array());
        holds_.Stick(index, PadHolds::StickLeft, PadHolds::StickRight, Axis(axes, StickX), events);
        holds_.Stick(index, PadHolds::StickUp, PadHolds::StickDown, Axis(axes, StickY), events);
    }
    // Pads read last time but absent now release what they held.
    for (const int gone : plugged_) {
        if (!seen.contains(gone))
            holds_.Unplugged(gone, events);
    }
    plugged_ = std::move(seen);

    const player::PadPlace place = PlaceNamed(state.value("place", std::string("game")));
    const bool onButton = state.value("onButton", false);
    // KeyRepeat counts in whole milliseconds, rounded down.
    const auto time = player::KeyRepeat::Time(static_cast<std::int64_t>(std::floor(now)));
    std::vector<player::PadStroke> strokes;
    // Keys with no meaning at this place give no stroke.
    const auto stroke = [&](player::PadKey key) {
        const player::PadStroke meant = player::StrokeFor(key, place, onButton);
        if (meant != player::PadStroke::None)
            strokes.push_back(meant);
    };
    for (const player::PadEvent& event : events) {
        // A press strokes at once and starts the key's repeat timing; a release stops it.
        if (event.down) {
            repeat_.Pressed(event.key, time);
            stroke(event.key);
        } else {
            repeat_.Released(event.key);
        }
    }
    // Repeats come after this read's presses, and a due key may be owed several strokes when
    // frames were far apart.
    if (const auto due = repeat_.Take(time)) {
        for (int times = 0; times < due->times; ++times)
            stroke(due->key);
    }
    return strokes;
}

const char* StrokeName(player::PadStroke stroke)
{
    switch (stroke) {
    case player::PadStroke::Left: return "Left";
    case player::PadStroke::Right: return "Right";
    case player::PadStroke::Up: return "Up";
    case player::PadStroke::Down: return "Down";
    case player::PadStroke::Enter: return "Enter";
    case player::PadStroke::Space: return "Space";
    case player::PadStroke::Forward: return "Forward";
    case player::PadStroke::Back: return "Back";
    case player::PadStroke::Start: return "Start";
    case player::PadStroke::None: return "None";
    }
    // Reached only for a value outside the named strokes.
    return "None";
}

}  // namespace tk::web
