/*
 * Resolves each call named in KAVREL_SDL_CALLS by that name, then keeps the library loaded for
 * good.
 */
#include "frontends/qt/gamepad/SdlLibrary.h"

namespace tk::gamepad {

SdlLibrary::SdlLibrary() : library_("libSDL2-2.0.so.0")
{
#define KAVREL_SDL_RESOLVE(name) library_.Resolve(name, #name);
    KAVREL_SDL_CALLS(KAVREL_SDL_RESOLVE)
#undef KAVREL_SDL_RESOLVE
    library_.KeepLoaded();
}

}  // namespace tk::gamepad
