#include <array>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

// The least a page built as the game's is spends on the game's scene: a
// canvas of the game window's size and eleven target-sized pictures moving
// across it as the targets do, stepped 100 times a second of the page's
// clock whatever the display's refresh, and at each animation frame only
// the rectangles that changed drawn again.
namespace {

constexpr int Width = 634;
constexpr int Height = 412;
constexpr int Side = 33;
constexpr double StepMilliseconds = 10;
// A target's step: 20 twips, 15 twips to the pixel.
constexpr double Step = 20.0 / 15.0;

struct Target {
    double x;
    double drawnX;
    int y;
    double dx;
};

std::array<Target, 11> targets;
double start = -1;
long long stepped = 0;

EM_JS(void, minimal_prepare, (int width, int height, int side), {
    const canvas = document.getElementById("scene");
    canvas.width = width;
    canvas.height = height;
    Module.scene = canvas.getContext("2d");
    const sprite = document.createElement("canvas");
    sprite.width = side;
    sprite.height = side;
    const context = sprite.getContext("2d");
    context.fillStyle = "#c0c0ff";
    context.fillRect(0, 0, side, side);
    context.fillStyle = "#4040a0";
    context.fillRect(4, 4, side - 8, side - 8);
    Module.sprite = sprite;
    Module.scene.fillStyle = "#000";
    Module.scene.fillRect(0, 0, width, height);
});

EM_JS(void, minimal_move, (double fromX, double toX, int y, int side), {
    const scene = Module.scene;
    scene.fillStyle = "#000";
    scene.fillRect(Math.round(fromX), y, side, side);
    scene.drawImage(Module.sprite, Math.round(toX), y);
});

EM_JS(void, minimal_steps, (double steps), { window.minimalSteps = steps; });

EM_BOOL Frame(double now, void*)
{
    if (start < 0)
        start = now;
    const auto due = static_cast<long long>((now - start) / StepMilliseconds);
    for (; stepped < due; ++stepped) {
        for (Target& target : targets) {
            if (target.x + target.dx < 0 || target.x + target.dx > Width - Side)
                target.dx = -target.dx;
            target.x += target.dx;
        }
    }
    for (Target& target : targets) {
        if (target.x != target.drawnX)
            minimal_move(target.drawnX, target.x, target.y, Side);
        target.drawnX = target.x;
    }
    minimal_steps(static_cast<double>(stepped));
    return EM_TRUE;
}

}  // namespace

int main()
{
    minimal_prepare(Width, Height, Side);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const double x = 20 + 50.0 * static_cast<double>(i);
        targets[i] = {x, x, 20 + 20 * static_cast<int>(i % 4), i % 2 ? Step : -Step};
        minimal_move(x, x, targets[i].y, Side);
    }
    emscripten_request_animation_frame_loop(Frame, nullptr);
}
