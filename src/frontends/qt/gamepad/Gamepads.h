#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "player/PadHolds.h"
#include "player/PadKey.h"

struct _SDL_GameController;

namespace tk::gamepad {

struct SdlLibrary;

// Every game controller plugged in, read through SDL2's game controller
// subsystem alone (no SDL window or video): SDL's mapping database names
// the buttons of pads of every make, and pads plugged in or pulled out
// later are opened and closed as they come and go. What the pads do comes
// out as pad keys going down and up (player::PadHolds).
class Gamepads {
public:
    // Loads SDL and opens its game controller subsystem; throws
    // std::runtime_error, saying why, when it cannot.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // What happened since the last call, in order. Keys a pad held when it
    // was pulled out come up.
    std::vector<player::PadEvent> Poll();
    // How many pads are open.
    int Connected() const { return static_cast<int>(pads_.size()); }

private:
    void Open(int deviceIndex);
    void Close(std::int32_t instance, std::vector<player::PadEvent>& events);

    std::unique_ptr<SdlLibrary> sdl_;
    std::map<std::int32_t, _SDL_GameController*> pads_;
    player::PadHolds holds_;
};

}  // namespace tk::gamepad
