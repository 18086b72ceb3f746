// The floor for the real window: the least any program can spend showing the
// game's scene. The game's own model runs on the headless face, stepped every
// 10 ms; each step, only the rectangles of the sprites that moved, appeared
// or went are composed again in an image of the client area held by the
// program and sent to the X server with plain Xlib (XPutImage of each
// rectangle): no toolkit, no round trip. Drawing the sprites on the server
// from pixmaps shaped by clip masks costs the X server more (each clip mask
// is made a region again), so the floor composes them itself. Ticks and the
// first painted frame are logged to stderr the way the game logs them.
#include <sys/select.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "frontends/headless/face/HeadlessFace.h"
#include "game/Program.h"
#include "toolkit/Application.h"

// After the program's headers: Xlib's macros (None, Status) would clash with
// their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

int Pixels(tk::Single twips)
{
    return static_cast<int>(std::lround(twips / 15.0f));
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool shown = false;
    bool operator==(const Box&) const = default;
};

struct Sprite {
    const tk::Control* control;
    tk::PixelImage pixels;
    Box box;
};

bool Overlaps(const Box& a, const Box& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Box Where(const tk::Control& control)
{
    return {Pixels(control.Left()), Pixels(control.Top()), Pixels(control.Width()), Pixels(control.Height()),
            control.Showing()};
}

constexpr int ClientWidth = 634;
constexpr int ClientHeight = 412;

class Floor {
public:
    Floor(Display* display, tk::PixelImage launcher, int launcherX, int launcherY,
          std::vector<std::pair<const tk::Control*, tk::PixelImage>> art)
        : display_(display), frame_(static_cast<std::size_t>(ClientWidth) * ClientHeight, 0)
    {
        const int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, ClientWidth, ClientHeight, 0, 0,
                                      BlackPixel(display_, screen));
        XStoreName(display_, window_, "Floor");
        XSelectInput(display_, window_, ExposureMask);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        image_ = XCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap, 0,
                              reinterpret_cast<char*>(frame_.data()), ClientWidth, ClientHeight, 32, 0);
        Blit(launcher, {launcherX, launcherY, launcher.width, launcher.height, true}, nullptr);
        launcherBox_ = {launcherX, launcherY, launcher.width, launcher.height, true};
        launcher_ = std::move(launcher);
        for (auto& [control, pixels] : art)
            sprites_.push_back({control, std::move(pixels), {}});
        XMapWindow(display_, window_);
    }

    ~Floor()
    {
        image_->data = nullptr;
        XDestroyImage(image_);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    void PaintAll()
    {
        for (Sprite& sprite : sprites_) {
            sprite.box = Where(*sprite.control);
            if (sprite.box.shown)
                Blit(sprite.pixels, sprite.box, nullptr);
        }
        XPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, ClientWidth, ClientHeight);
        XFlush(display_);
    }

    // Clears where the sprites that changed were and are, draws again what
    // stands there, and sends only those rectangles.
    void PaintChanges()
    {
        dirty_.clear();
        for (Sprite& sprite : sprites_) {
            const Box now = Where(*sprite.control);
            if (now == sprite.box)
                continue;
            // A sprite that moved a step: one rectangle around both places.
            if (sprite.box.shown && now.shown && Overlaps(sprite.box, now)) {
                const int left = std::min(sprite.box.x, now.x), top = std::min(sprite.box.y, now.y);
                const int right = std::max(sprite.box.x + sprite.box.width, now.x + now.width);
                const int bottom = std::max(sprite.box.y + sprite.box.height, now.y + now.height);
                dirty_.push_back(Clipped({left, top, right - left, bottom - top, true}));
            } else {
                if (sprite.box.shown)
                    dirty_.push_back(Clipped(sprite.box));
                if (now.shown)
                    dirty_.push_back(Clipped(now));
            }
            sprite.box = now;
        }
        for (const Box& place : dirty_) {
            for (int y = place.y; y < place.y + place.height; ++y)
                std::fill_n(&frame_[static_cast<std::size_t>(y) * ClientWidth + place.x], place.width, 0u);
            if (Overlaps(place, launcherBox_))
                Blit(launcher_, launcherBox_, &place);
            for (const Sprite& sprite : sprites_) {
                if (sprite.box.shown && Overlaps(place, sprite.box))
                    Blit(sprite.pixels, sprite.box, &place);
            }
        }
        for (const Box& place : dirty_) {
            if (place.width > 0 && place.height > 0)
                XPutImage(display_, window_, gc_, image_, place.x, place.y, place.x, place.y, place.width,
                          place.height);
        }
        XFlush(display_);
    }

private:
    static Box Clipped(Box box)
    {
        const int left = std::max(box.x, 0), top = std::max(box.y, 0);
        const int right = std::min(box.x + box.width, ClientWidth), bottom = std::min(box.y + box.height, ClientHeight);
        return {left, top, std::max(right - left, 0), std::max(bottom - top, 0), true};
    }

    // Copies the opaque pixels of `pixels` at `box`, only inside `within`
    // when given.
    void Blit(const tk::PixelImage& pixels, const Box& box, const Box* within)
    {
        Box area = Clipped(box);
        if (within) {
            const int left = std::max(area.x, within->x), top = std::max(area.y, within->y);
            const int right = std::min(area.x + area.width, within->x + within->width);
            const int bottom = std::min(area.y + area.height, within->y + within->height);
            area = {left, top, right - left, bottom - top, true};
        }
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                const int sx = x - box.x, sy = y - box.y;
                if (sx >= pixels.width || sy >= pixels.height)
                    continue;
                const std::uint32_t pixel = pixels.at(sx, sy);
                if ((pixel >> 24) != 0)
                    frame_[static_cast<std::size_t>(y) * ClientWidth + x] = pixel & 0xFFFFFFu;
            }
        }
    }

    Display* display_;
    std::vector<std::uint32_t> frame_;
    Window window_;
    GC gc_;
    XImage* image_;
    tk::PixelImage launcher_;
    Box launcherBox_;
    std::vector<Sprite> sprites_;
    std::vector<Box> dirty_;
};

}  // namespace

// Logged only when asked for, as the game's timing is.
bool Logging()
{
    const char* rules = std::getenv("QT_LOGGING_RULES");
    return rules && std::strstr(rules, "kavrel.timing.debug=true");
}

int main()
{
    const bool logging = Logging();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("kavrel_xlib_floor: cannot open the display\n", stderr);
        return 1;
    }
    tk::headless::HeadlessFace face(std::filesystem::temp_directory_path().string());
    tk::Application app(face);
    face.Attach(app);
    Program program(app);
    program.Start();
    frmGame& game = program.game;

    std::vector<std::pair<const tk::Control*, tk::PixelImage>> art;
    for (int index = 0; index < game.Picture1.Count(); ++index)
        art.emplace_back(&game.Picture1(index), game.Picture1(index).Composite());
    art.emplace_back(&game.BulletPic, game.BulletPic.Composite());
    art.emplace_back(&game.Blown, game.Blown.Composite());
    Floor floor(display, game.Launcher.Picture().Pixels(), Pixels(game.Launcher.Left()), Pixels(game.Launcher.Top()),
                std::move(art));

    bool painted = false;
    long long next = Now();
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose && event.xexpose.count == 0) {
                floor.PaintAll();
                if (!painted) {
                    painted = true;
                    if (logging)
                        std::fprintf(stderr, "kavrel.timing: first-paint %lld\n", Now());
                }
            }
        }
        const long long wait = next - Now();
        if (wait > 0) {
            const int fd = ConnectionNumber(display);
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval timeout{static_cast<time_t>(wait / 1'000'000'000),
                            static_cast<suseconds_t>(wait % 1'000'000'000 / 1000)};
            select(fd + 1, &read, nullptr, nullptr, &timeout);
            continue;
        }
        // A precise timer that falls behind is set again from now, as Qt's is.
        next = std::max(next + 10'000'000, Now() + 1'000'000);
        if (logging)
            std::fprintf(stderr, "kavrel.timing: tick Ticker %lld\n", Now());
        app.Advance(10);
        if (painted)
            floor.PaintChanges();
    }
}
