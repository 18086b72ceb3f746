#include "frontends/qt/sound/PulseLibrary.h"

#include <dlfcn.h>
#include <stdexcept>

namespace tk::sound {

namespace {

constexpr const char* LibraryName = "libpulse.so.0";

}  // namespace

PulseLibrary::PulseLibrary() : handle_(dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_)
        throw std::runtime_error(std::string("cannot load ") + LibraryName + ": " + dlerror());
#define KAVREL_PULSE_RESOLVE(name)                                                                                     \
    name = reinterpret_cast<decltype(name)>(dlsym(handle_, #name));                                                    \
    if (!name) {                                                                                                       \
        dlclose(handle_);                                                                                              \
        throw std::runtime_error(std::string(LibraryName) + " has no " #name);                                         \
    }
    KAVREL_PULSE_CALLS(KAVREL_PULSE_RESOLVE)
#undef KAVREL_PULSE_RESOLVE
}

// The library stays loaded: its own threads and atexit handlers may still
// refer to it, and the process is ending anyway when the player goes.
PulseLibrary::~PulseLibrary() = default;

}  // namespace tk::sound
