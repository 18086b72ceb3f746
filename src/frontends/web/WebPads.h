#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "player/KeyRepeat.h"
#include "player/PadHolds.h"
#include "player/PadKey.h"

namespace tk::web {

// The game controllers the page reads through the Gamepad API once an
// animation frame, as the keys they stand for where the player is
// (player::StrokeFor); the page then delivers each stroke as the keyboard's
// key would be. A held direction repeats at the usual keyboard pace, as the
// browser does not tell the keyboard's own.
class WebPads {
public:
    // The pads as the page read them at `now` (milliseconds): {"place":
    // "game" | "dialog" | "menu", "onButton": bool, "pads": [{"index": n,
    // "buttons": [bool …], "axes": [number …]}]}, the buttons and axes in
    // the Gamepad API's standard mapping. A pad read before and missing now
    // has been unplugged. The strokes due, in order, repeats included.
    std::vector<player::PadStroke> Read(const nlohmann::json& state, double now);
    // How many pads were read last.
    int Connected() const { return static_cast<int>(plugged_.size()); }

private:
    player::PadHolds holds_;
    player::KeyRepeat repeat_{player::UsualPace};
    std::set<int> plugged_;
};

// The name the page knows a stroke by: "Left", "Enter", "Forward" …
const char* StrokeName(player::PadStroke stroke);

}  // namespace tk::web
