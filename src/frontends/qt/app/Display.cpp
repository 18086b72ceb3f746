/*
 * Looks for a display before Qt starts. It walks the platforms in QT_QPA_PLATFORM, or xcb then
 * wayland, and stops at the first one that answers. An X server is tested with a real xcb
 * connection, which stays open in FoundDisplay. Wayland is tested by connecting to the
 * compositor's socket. When none answers, one line on standard error gives each attempt's reason.
 */
#include "frontends/qt/app/Display.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An X server takes the connection, authorisation included: the open
// connection, or none.
xcb_connection_t* X11Reachable(std::string& tried)
{
    const std::string name = Env("DISPLAY");
    if (name.empty()) {
        tried = "X11: DISPLAY is not set";
        return nullptr;
    }
    // With null arguments xcb_connect reads DISPLAY itself. It returns a connection object even on
    // failure, and that object must still be disconnected.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0)
        return connection;
    xcb_disconnect(connection);
    tried = "X11: cannot open display \"" + name + "\"";
    return nullptr;
}

// A compositor listens on its socket, where the Wayland library looks.
bool WaylandReachable(std::string& tried)
{
    std::string socketPath = Env("WAYLAND_DISPLAY");
    if (socketPath.empty())
        socketPath = "wayland-0";
    if (socketPath.front() != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            tried = "Wayland: XDG_RUNTIME_DIR is not set";
            return false;
        }
        socketPath = runtime + "/" + socketPath;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool reached = false;
    // A path too long for sun_path is not tried and counts as unreached; the zeroed address keeps
    // a copied path terminated.
    if (socketPath.size() < sizeof address.sun_path) {
        socketPath.copy(address.sun_path, socketPath.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        reached = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
    }
    if (!reached)
        tried = "Wayland: no compositor at " + socketPath;
    return reached;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty fields are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

FoundDisplay::FoundDisplay()
{
    const std::string chosen = Env("QT_QPA_PLATFORM");
    std::vector<std::string> attempts;
    for (const std::string& entry : Split(chosen.empty() ? "xcb;wayland" : chosen, ';')) {
        // "wayland-egl", "xcb:option=value": the platform is the name's start.
        const std::string platform = entry.substr(0, entry.find(':'));
        std::string tried;
        if (platform == "xcb") {
            if ((x11_ = X11Reachable(tried)) != nullptr) {
                found_ = true;
                return;
            }
        } else if (platform.rfind("wayland", 0) == 0) {
            if (WaylandReachable(tried)) {
                // Qt is told to use Wayland only when nobody chose a platform, so it uses the
                // compositor just found.
                if (chosen.empty())
                    setenv("QT_QPA_PLATFORM", "wayland", 1);
                found_ = true;
                return;
            }
        } else {
            // Any other platform (offscreen, vnc, ...) is Qt's to check.
            found_ = true;
            return;
        }
        attempts.push_back(tried);
    }
    // For example: "kavrel: no display to show the game on (X11: DISPLAY is not set; Wayland:
    // XDG_RUNTIME_DIR is not set)".
    std::string line = "kavrel: no display to show the game on (";
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        if (i)
            line += "; ";
        line += attempts[i];
    }
    std::cerr << line << ")\n";
}

FoundDisplay::~FoundDisplay()
{
    // The X connection kept open since the check closes only here.
    if (x11_ != nullptr)
        xcb_disconnect(x11_);
}
