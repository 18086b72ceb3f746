/*
 * Fills each pointer named in KAVREL_PULSE_CALLS from libpulse.so.0. The first call that is not
 * found throws before KeepLoaded, so the library closes again.
 */
#include "frontends/qt/sound/PulseLibrary.h"

namespace tk::sound {

PulseLibrary::PulseLibrary() : library_("libpulse.so.0")
{
#define KAVREL_PULSE_RESOLVE(name) library_.Resolve(name, #name);
    KAVREL_PULSE_CALLS(KAVREL_PULSE_RESOLVE)
#undef KAVREL_PULSE_RESOLVE
    library_.KeepLoaded();
}

}  // namespace tk::sound
