#pragma once

#include "frontends/qt/loader/SharedLibrary.h"

#include <SDL2/SDL.h>

namespace tk::gamepad {

// The few calls of SDL2 the game controllers need, looked up in
// libSDL2-2.0.so.0 once the game has painted its first frame, so that the
// game starts without SDL in memory.
struct SdlLibrary {
    // Opens the library; throws std::runtime_error, saying why, when it or
    // one of its calls is missing.
    SdlLibrary();

#define KAVREL_SDL_CALLS(X)                                                                                            \
    X(SDL_SetHint)                                                                                                     \
    X(SDL_InitSubSystem)                                                                                               \
    X(SDL_QuitSubSystem)                                                                                               \
    X(SDL_GetError)                                                                                                    \
    X(SDL_PollEvent)                                                                                                   \
    X(SDL_GameControllerOpen)                                                                                          \
    X(SDL_GameControllerClose)                                                                                         \
    X(SDL_GameControllerGetJoystick)                                                                                   \
    X(SDL_JoystickInstanceID)

#define KAVREL_SDL_POINTER(name) decltype(&::name) name = nullptr;
    KAVREL_SDL_CALLS(KAVREL_SDL_POINTER)
#undef KAVREL_SDL_POINTER

private:
    loader::SharedLibrary library_;
};

}  // namespace tk::gamepad
