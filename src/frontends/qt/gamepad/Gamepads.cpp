#include "frontends/qt/gamepad/Gamepads.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "frontends/qt/gamepad/SdlLibrary.h"

namespace tk::gamepad {

namespace {

// A stick counts as pushed beyond half its travel and as let go below a
// quarter: a stick resting near the line does not chatter.
constexpr int StickPushed = 16384;
constexpr int StickReleased = 8192;

PadKey KeyOf(int source)
{
    constexpr PadKey Keys[] = {PadKey::Left,  PadKey::Right, PadKey::Up,   PadKey::Down,  PadKey::Left,
                               PadKey::Right, PadKey::Up,    PadKey::Down, PadKey::South, PadKey::Start};
    return Keys[source];
}

}  // namespace

Gamepads::Gamepads() : sdl_(std::make_unique<SdlLibrary>())
{
    // The buttons by where they sit, not by their labels, so the south one
    // fires on every make of pad; SDL leaves the game's signals alone.
    sdl_->SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    sdl_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("SDL's game controllers cannot start: ") + sdl_->SDL_GetError());
}

Gamepads::~Gamepads()
{
    for (auto& [instance, pad] : pads_)
        sdl_->SDL_GameControllerClose(pad.controller);
    sdl_->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<PadEvent> Gamepads::Poll()
{
    std::vector<PadEvent> events;
    SDL_Event event;
    while (sdl_->SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, events); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = pads_.find(event.cbutton.which);
            if (found == pads_.end())
                break;
            const bool down = event.cbutton.state == SDL_PRESSED;
            switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Hold(found->second, PadLeft, down, events); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Hold(found->second, PadRight, down, events); break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: Hold(found->second, PadUp, down, events); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Hold(found->second, PadDown, down, events); break;
            case SDL_CONTROLLER_BUTTON_A: Hold(found->second, South, down, events); break;
            case SDL_CONTROLLER_BUTTON_START: Hold(found->second, Start, down, events); break;
            default: break;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = pads_.find(event.caxis.which);
            if (found == pads_.end())
                break;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Stick(found->second, StickLeft, StickRight, event.caxis.value, events);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Stick(found->second, StickUp, StickDown, event.caxis.value, events);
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
    if (pads_.contains(instance))
        sdl_->SDL_GameControllerClose(controller);
    else
        pads_.emplace(instance, Pad{controller, {}});
}

void Gamepads::Close(std::int32_t instance, std::vector<PadEvent>& events)
{
    auto found = pads_.find(instance);
    if (found == pads_.end())
        return;
    for (int source = 0; source < SourceCount; ++source)
        Hold(found->second, static_cast<Source>(source), false, events);
    sdl_->SDL_GameControllerClose(found->second.controller);
    pads_.erase(found);
}

void Gamepads::Hold(Pad& pad, Source source, bool held, std::vector<PadEvent>& events)
{
    if (pad.held[source] == held)
        return;
    pad.held[source] = held;
    const PadKey key = KeyOf(source);
    int& holders = holders_[static_cast<int>(key)];
    holders += held ? 1 : -1;
    if (held && holders == 1)
        events.push_back({key, true});
    else if (!held && holders == 0)
        events.push_back({key, false});
}

void Gamepads::Stick(Pad& pad, Source negative, Source positive, int value, std::vector<PadEvent>& events)
{
    const Source side = value < 0 ? negative : positive;
    const int travel = std::abs(value);
    Hold(pad, side == negative ? positive : negative, false, events);
    Hold(pad, side, travel >= (pad.held[side] ? StickReleased : StickPushed), events);
}

}  // namespace tk::gamepad
