/*
 * Opens SDL's game-controller subsystem through SdlLibrary and turns SDL's event queue into
 * player::PadEvents. Poll drains every pending SDL event: an added device is opened and kept in
 * pads_ under its joystick instance id, and a removed one is handed to holds_ and closed. Button
 * and left-stick events from pads in pads_ go to holds_, which appends the resulting PadEvents;
 * events from pads not in pads_ are ignored. The destructor closes every pad still open before
 * quitting the subsystem.
 */
#include "frontends/qt/gamepad/Gamepads.h"

#include <stdexcept>
#include <string>

#include "frontends/qt/gamepad/SdlLibrary.h"

namespace tk::gamepad {

namespace {

using player::PadEvent;
using player::PadHolds;

// A stick's axis from SDL's 16 bits to -1 … 1.
constexpr double AxisTravel = 32768;

}  // namespace

Gamepads::Gamepads() : sdl_(std::make_unique<SdlLibrary>())
{
    // The buttons by where they sit, not by their labels, so the south one
    // fires on every make of pad; SDL leaves the game's signals alone.
    sdl_->SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    sdl_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // On failure the constructor throws with SDL's message, and sdl_, already built, is freed by
    // its unique_ptr.
    if (sdl_->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("SDL's game controllers cannot start: ") + sdl_->SDL_GetError());
}

Gamepads::~Gamepads()
{
    for (auto& [instance, controller] : pads_)
        sdl_->SDL_GameControllerClose(controller);
    sdl_->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<PadEvent> Gamepads::Poll()
{
    std::vector<PadEvent> events;
    SDL_Event event;
    while (sdl_->SDL_PollEvent(&event)) {
        switch (event.type) {
        // An added event carries a device index, while removed, button and axis events carry the
        // instance id that pads_ is keyed by.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, events); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = pads_.find(event.cbutton.which);
            if (found == pads_.end())
                break;
            const bool down = event.cbutton.state == SDL_PRESSED;
            // Only the d-pad, A and Start are mapped; every other button is dropped.
            switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: holds_.Hold(found->first, PadHolds::PadLeft, down, events); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: holds_.Hold(found->first, PadHolds::PadRight, down, events); break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: holds_.Hold(found->first, PadHolds::PadUp, down, events); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: holds_.Hold(found->first, PadHolds::PadDown, down, events); break;
            case SDL_CONTROLLER_BUTTON_A: holds_.Hold(found->first, PadHolds::South, down, events); break;
            case SDL_CONTROLLER_BUTTON_START: holds_.Hold(found->first, PadHolds::Start, down, events); break;
            default: break;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = pads_.find(event.caxis.which);
            if (found == pads_.end())
                break;
            // Only the left stick's axes count; a value of -16384 reaches Stick as -0.5.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                holds_.Stick(found->first, PadHolds::StickLeft, PadHolds::StickRight, event.caxis.value / AxisTravel,
                             events);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                holds_.Stick(found->first, PadHolds::StickUp, PadHolds::StickDown, event.caxis.value / AxisTravel,
                             events);
            break;
        }
        default: break;
        }
    }
    return events;
}

void Gamepads::Open(int deviceIndex)
{
    SDL_GameController* controller = sdl_->SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    const std::int32_t instance = sdl_->SDL_JoystickInstanceID(sdl_->SDL_GameControllerGetJoystick(controller));
    // A pad already open under this instance keeps its first handle, and the new one is closed.
    if (pads_.contains(instance))
        sdl_->SDL_GameControllerClose(controller);
    else
        pads_.emplace(instance, controller);
}

void Gamepads::Close(std::int32_t instance, std::vector<PadEvent>& events)
{
    auto found = pads_.find(instance);
    if (found == pads_.end())
        return;
    // holds_ is told before the pad is closed, with the list to append its events to.
    holds_.Unplugged(instance, events);
    sdl_->SDL_GameControllerClose(found->second);
    pads_.erase(found);
}

}  // namespace tk::gamepad
