#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "Patience.h"

// What a screenshot of the game's client area shows, found by colour.
// Positions are client pixels at scale 1.
namespace e2e::scene {

using Colour = std::function<bool(QRgb)>;

inline int R(QRgb c)
{
    return qRed(c);
}
inline int G(QRgb c)
{
    return qGreen(c);
}
inline int B(QRgb c)
{
    return qBlue(c);
}

bool Black(QRgb c);
bool NotBlack(QRgb c);
// "Busy": the label's red.
bool Red(QRgb c);
// "Ready": yellow, light yellow at the start.
bool Yellow(QRgb c);

// The smallest rectangle around the pixels of `area` in `colour`; empty when
// there are none.
QRect Bounds(const QImage& image, const QRect& area, const Colour& colour);
int Count(const QImage& image, const QRect& area, const Colour& colour);

// The game's layout at its design size, client pixels.
inline const QRect ReadyLabel{8, 0, 81, 25};
inline const QRect ScoreLabel{159, 0, 75, 21};
inline const QRect StageLabel{288, 0, 121, 25};
// Targets never come above the bottom of the score label, nor below this
// (the lowest starts at 113 and only wobbles by 2).
inline constexpr int TargetTopLimit = 21;
inline constexpr int TargetsBottom = 130;
inline constexpr int LauncherWidth = 27;
inline constexpr int LauncherHeight = 36;
inline constexpr int PanelWidth = 313;
inline constexpr int PanelHeight = 185;
// Shape1, the panel's navy outline, stands 8 pixels inside the black panel.
inline constexpr int PanelInset = 8;

// The launcher: whatever is drawn in the bottom 60 rows. Its picture at rest
// is 27 x 36 and fills its box at the bottom; firing, it is taller.
std::optional<QRect> Launcher(const QImage& client);
// The label at the top left says "Busy" in red, or "Ready" in yellow.
bool ShowsBusy(const QImage& client);
bool ShowsReady(const QImage& client);
// The shot in flight below the targets: what is drawn between them and the
// launcher in the columns around `column`.
std::optional<QRect> Shot(const QImage& client, int column);
// The stage panel, from its navy outline and labels; nullopt while it is
// hidden.
std::optional<QRect> Panel(const QImage& client);
// The middle of the final panel's Save button.
inline QPoint SaveButton(const QRect& panel)
{
    return panel.topLeft() + QPoint(16 + 40, 144 + 12);
}

// Calls `grab` every 10 ms until `seen` holds for what it grabbed or
// `timeoutMs` have passed; `last` is the last picture grabbed.
bool WaitForPicture(const std::function<QImage()>& grab, const std::function<bool(const QImage&)>& seen, QImage& last,
                    int timeoutMs);

// What `grab` shows once two looks a moment apart are the same: a window
// fully painted (the last look after `timeoutMs` otherwise).
QImage SteadyPicture(const std::function<QImage()>& grab, int timeoutMs = Patience);

// The height of the painted menu bar at the top of a screenshot of the
// game window's own area: the client area starts at the first black row of
// the left column below it, where nothing of the game stands. 0 while the
// window is not painted so.
int MenuBarHeight(const QImage& window);

// Pixels of a picture file that a sprite shows (white in its mask).
struct Sprite {
    QImage picture;
    QImage mask;
    bool Shows(int x, int y) const { return (mask.pixel(x, y) & 0xFFFFFFu) != 0; }
};
Sprite LoadSprite(const QString& picture, const QString& mask);

// A blob of non-black pixels in the targets' band, joined 8-neighbourly.
struct Blob {
    QRect bounds;
    QPoint Centre() const { return bounds.center(); }
};
// The blobs between the labels and the launcher's rows.
std::vector<Blob> TargetBlobs(const QImage& client);

}  // namespace e2e::scene
