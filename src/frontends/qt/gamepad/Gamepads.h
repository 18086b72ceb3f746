#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "frontends/qt/gamepad/PadKey.h"

struct _SDL_GameController;

namespace tk::gamepad {

struct SdlLibrary;

// Every game controller plugged in, read through SDL2's game controller
// subsystem alone (no SDL window or video): SDL's mapping database names
// the buttons of pads of every make, and pads plugged in or pulled out
// later are opened and closed as they come and go. What the pads do comes
// out as pad keys going down and up; a key is down while any pad holds it
// by any of its controls, so the d-pad and the stick of two pads never
// fight.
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
    std::vector<PadEvent> Poll();
    // How many pads are open.
    int Connected() const { return static_cast<int>(pads_.size()); }

private:
    // Each control of a pad that holds a pad key.
    enum Source { PadLeft, PadRight, PadUp, PadDown, StickLeft, StickRight, StickUp, StickDown, South, Start };
    static constexpr int SourceCount = Start + 1;
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::array<bool, SourceCount> held{};
    };

    void Open(int deviceIndex);
    void Close(std::int32_t instance, std::vector<PadEvent>& events);
    void Hold(Pad& pad, Source source, bool held, std::vector<PadEvent>& events);
    void Stick(Pad& pad, Source negative, Source positive, int value, std::vector<PadEvent>& events);

    std::unique_ptr<SdlLibrary> sdl_;
    std::map<std::int32_t, Pad> pads_;
    // For each pad key, how many controls of all pads hold it.
    std::array<int, 6> holders_{};
};

}  // namespace tk::gamepad
