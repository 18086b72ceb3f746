// A pointer for a headless Wayland compositor, which has no input devices
// of its own: this program adds a virtual pointer to the seat through the
// wlroots virtual-pointer protocol and keeps it there until its standard
// input closes or it is ended. The seat then offers the game a pointer, and
// the tests move and press it with `swaymsg seat - cursor ...`.
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// The two requests this program makes, as the protocol numbers them: the
// manager's create_virtual_pointer (request 0: a seat, may be null, and the
// new pointer) and the pointer's destroy (request 8).
const wl_message PointerRequests[] = {
    {"motion", "uff", nullptr},   {"motion_absolute", "uuuuu", nullptr},
    {"button", "uuu", nullptr},   {"axis", "uuf", nullptr},
    {"frame", "", nullptr},       {"axis_source", "u", nullptr},
    {"axis_stop", "uu", nullptr}, {"axis_discrete", "uufi", nullptr},
    {"destroy", "", nullptr},
};
const wl_interface PointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, PointerRequests, 0, nullptr};
const wl_interface* CreateTypesWithPointer[] = {&wl_seat_interface, &PointerInterface};
const wl_message ManagerRequests[] = {
    {"create_virtual_pointer", "?on", CreateTypesWithPointer},
    {"destroy", "", nullptr},
};
const wl_interface ManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr};

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void Announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ManagerInterface.name) == 0)
        globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &ManagerInterface, 1));
}

void Withdraw(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {Announce, Withdraw};

}  // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kavrel_e2e_pointer: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.manager) {
        std::fprintf(stderr, "kavrel_e2e_pointer: the compositor offers no %s\n",
                     globals.seat ? "virtual pointers" : "seat");
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(globals.manager, 0, &PointerInterface, globals.seat, nullptr);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    // Until standard input closes or the compositor goes.
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    for (;;) {
        wl_display_flush(display);
        if (poll(watched, 2, -1) < 0)
            break;
        if (watched[0].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        if (watched[1].revents && wl_display_dispatch(display) < 0)
            break;
    }
    wl_proxy_marshal(pointer, 8);
    wl_proxy_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
