#include "frontends/qt/gamepad/SdlLibrary.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace tk::gamepad {

namespace {

constexpr const char* LibraryName = "libSDL2-2.0.so.0";

}  // namespace

SdlLibrary::SdlLibrary() : handle_(dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_)
        throw std::runtime_error(std::string("cannot load ") + LibraryName + ": " + dlerror());
#define KAVREL_SDL_RESOLVE(name)                                                                                       \
    name = reinterpret_cast<decltype(name)>(dlsym(handle_, #name));                                                    \
    if (!name) {                                                                                                       \
        dlclose(handle_);                                                                                              \
        throw std::runtime_error(std::string(LibraryName) + " has no " #name);                                         \
    }
    KAVREL_SDL_CALLS(KAVREL_SDL_RESOLVE)
#undef KAVREL_SDL_RESOLVE
}

// The library stays loaded: its threads (device discovery) may outlive the
// subsystem, and the process is ending anyway when the player goes.
SdlLibrary::~SdlLibrary() = default;

}  // namespace tk::gamepad
