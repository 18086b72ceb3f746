/*
 * Lists the PulseAudio calls once, as an X-macro, and expands the list twice: here into one
 * function pointer member per call, and in PulseLibrary.cpp into one lookup per call by the same
 * name. Adding a name to the list is enough to declare and resolve it. SoundOutput then calls it
 * through its pulse_ member, which exists only if construction succeeded.
 */
#pragma once

#include "frontends/qt/loader/SharedLibrary.h"

#include <pulse/pulseaudio.h>

namespace tk::sound {

// The few calls of the PulseAudio client library the sound path makes,
// looked up in libpulse.so.0 when sound is first wanted, so that the game
// starts and paints without the audio stack in memory. PipeWire desktops
// serve the same library.
struct PulseLibrary {
    // Opens the library; throws std::runtime_error, saying why, when it or
    // one of its calls is missing.
    PulseLibrary();

// Each name must be declared by pulse/pulseaudio.h, because the pointer's type is taken from that
// declaration. It must also be exported by libpulse.so.0, or the constructor throws. The macro
// stays defined after the struct, and PulseLibrary.cpp relies on that.
#define KAVREL_PULSE_CALLS(X)                                                                                          \
    X(pa_mainloop_new)                                                                                                 \
    X(pa_mainloop_get_api)                                                                                             \
    X(pa_mainloop_iterate)                                                                                             \
    X(pa_mainloop_wakeup)                                                                                              \
    X(pa_mainloop_free)                                                                                                \
    X(pa_context_new)                                                                                                  \
    X(pa_context_set_state_callback)                                                                                   \
    X(pa_context_connect)                                                                                              \
    X(pa_context_get_state)                                                                                            \
    X(pa_context_errno)                                                                                                \
    X(pa_context_disconnect)                                                                                           \
    X(pa_context_unref)                                                                                                \
    X(pa_stream_new)                                                                                                   \
    X(pa_stream_set_state_callback)                                                                                    \
    X(pa_stream_set_started_callback)                                                                                  \
    X(pa_stream_connect_playback)                                                                                      \
    X(pa_stream_get_state)                                                                                             \
    X(pa_stream_flush)                                                                                                 \
    X(pa_stream_write)                                                                                                 \
    X(pa_stream_trigger)                                                                                               \
    X(pa_stream_disconnect)                                                                                            \
    X(pa_stream_unref)                                                                                                 \
    X(pa_operation_unref)                                                                                              \
    X(pa_strerror)

// Each member has the exact type of the library function's address, so Resolve deduces that
// signature and casts the looked-up symbol to it. The member's name hides the global function, so
// calls read pulse_->pa_stream_write(...).
#define KAVREL_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    KAVREL_PULSE_CALLS(KAVREL_PULSE_POINTER)
#undef KAVREL_PULSE_POINTER

private:
    // Declared after the pointers, so it opens the library once they are null. If a lookup throws,
    // its destructor runs and closes the library, because KeepLoaded was not reached.
    loader::SharedLibrary library_;
};

}  // namespace tk::sound
