/*
 * Reads what the game's client area shows by testing screenshot pixels for colour. Bounds and
 * Count scan a rectangle clipped to the image. The finders for the launcher, the Ready/Busy label,
 * a shot, the stage panel and the target blobs are built on them. WaitForPicture and SteadyPicture
 * take a grab function so that tests can wait until a picture shows something or stops changing.
 * MenuBarHeight finds where the client area starts inside a whole-window screenshot.
 */
#include "Scene.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QThread>
#include <stdexcept>

namespace e2e::scene {

namespace {

// Rows kept for the launcher at the bottom; the shot lane and the targets' band both stop above
// them.
constexpr int LauncherRows = 60;

}  // namespace

bool Black(QRgb c)
{
    // Masking off the alpha byte makes a transparent black pixel count as black too.
    return (c & 0xFFFFFFu) == 0;
}

bool NotBlack(QRgb c)
{
    return !Black(c);
}

bool Red(QRgb c)
{
    // For example (230, 40, 40) is red, but (230, 230, 40) is not, because its green is above 60.
    return R(c) >= 200 && G(c) <= 60 && B(c) <= 60;
}

bool Yellow(QRgb c)
{
    // A blue of up to 200 lets light yellow such as (255, 255, 180) count, as well as full yellow.
    return R(c) >= 200 && G(c) >= 200 && B(c) <= 200;
}

QRect Bounds(const QImage& image, const QRect& area, const Colour& colour)
{
    QRect found;
    // Clipping keeps pixel() inside the image; an area wholly outside gives an empty result.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (colour(image.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

int Count(const QImage& image, const QRect& area, const Colour& colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += colour(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

std::optional<QRect> Launcher(const QImage& client)
{
    // With a client 300 high, the launcher is looked for in rows 240 to 299.
    const QRect rows(0, client.height() - LauncherRows, client.width(), LauncherRows);
    const QRect found = Bounds(client, rows, NotBlack);
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

// A label is read by its strongest pixels: anti-aliased edges blend with
// the black behind them.
bool ShowsBusy(const QImage& client)
{
    // At least 20 pixels of one colour and none of the other, so a label caught between colours
    // reads as neither.
    return Count(client, ReadyLabel, Red) >= 20 && Count(client, ReadyLabel, Yellow) == 0;
}

bool ShowsReady(const QImage& client)
{
    return Count(client, ReadyLabel, Yellow) >= 20 && Count(client, ReadyLabel, Red) == 0;
}

std::optional<QRect> Shot(const QImage& client, int column)
{
    // The lane is 25 columns centred on `column`; column 100 gives x 88 to 112, and a client 300
    // high gives rows 130 to 239.
    const QRect lane(column - 12, TargetsBottom, 25, client.height() - LauncherRows - TargetsBottom);
    const QRect found = Bounds(client, lane, NotBlack);
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

std::optional<QRect> Panel(const QImage& client)
{
    // Only the outline's exact colour counts; a box smaller than 100 x 50 counts as hidden. The
    // box is then grown by PanelInset on each side, so an outline of 297 x 169 becomes 313 x 185.
    const QRect field = Bounds(client, client.rect(), [](QRgb c) { return (c & 0xFFFFFFu) == 0x000080u; });
    if (field.width() < 100 || field.height() < 50)
        return std::nullopt;
    return field.adjusted(-PanelInset, -PanelInset, PanelInset, PanelInset);
}

Sprite LoadSprite(const QString& picture, const QString& mask)
{
    Sprite sprite{QImage(picture), QImage(mask)};
    // A QImage built from a path that cannot be read is null, so either file missing throws,
    // naming the picture's path.
    if (sprite.picture.isNull() || sprite.mask.isNull())
        throw std::runtime_error("cannot read the sprite " + picture.toStdString());
    return sprite;
}

std::vector<Blob> TargetBlobs(const QImage& client)
{
    const QRect band(0, TargetTopLimit, client.width(), client.height() - LauncherRows - TargetTopLimit);
    // One mark per client pixel, indexed y * width + x, so each pixel joins at most one blob.
    std::vector<int> seen(static_cast<std::size_t>(client.width() * client.height()), 0);
    std::vector<Blob> blobs;
    std::vector<QPoint> stack;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            auto& mark = seen[static_cast<std::size_t>(y * client.width() + x)];
            if (mark || Black(client.pixel(x, y)))
                continue;
            Blob blob;
            // Marking before pushing keeps a pixel from being pushed twice.
            mark = 1;
            stack.push_back({x, y});
            // A depth-first flood fill with an explicit stack, so a large blob cannot overflow the
            // call stack.
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                blob.bounds |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        // Neighbours outside the band are not followed, so a blob touching the
                        // labels or the launcher rows is cut at the band's edge.
                        if (!band.contains(q))
                            continue;
                        auto& next = seen[static_cast<std::size_t>(q.y() * client.width() + q.x())];
                        if (!next && NotBlack(client.pixel(q))) {
                            next = 1;
                            stack.push_back(q);
                        }
                    }
                }
            }
            // Blobs come out in the order of their first pixel, scanning rows from top to bottom
            // and left to right.
            blobs.push_back(blob);
        }
    }
    return blobs;
}

bool WaitForPicture(const std::function<QImage()>& grab, const std::function<bool(const QImage&)>& seen, QImage& last,
                    int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // At least one grab happens even with a zero timeout, and `last` holds the final grab
        // either way.
        last = grab();
        if (seen(last))
            return true;
        // The clock is checked after each test, so one grab may come just after `timeoutMs`.
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(10);
    }
}

QImage SteadyPicture(const std::function<QImage()>& grab, int timeoutMs)
{
    QImage last = grab();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QThread::msleep(50);
        QImage now = grab();
        // QImage equality compares size, format and pixels, so any repaint between looks starts
        // another round.
        if (now == last)
            break;
        last = std::move(now);
    }
    return last;
}

int MenuBarHeight(const QImage& window)
{
    // Column 2 is read; a black top row means no painted menu bar, so the result is 0.
    if (window.isNull() || Black(window.pixel(2, 0)))
        return 0;
    // The first of five black rows in a row marks the client area's start: a menu painted in rows
    // 0 to 22 gives 23. Requiring five rows keeps a thin dark line in the bar from counting.
    for (int y = 1; y + 4 < window.height(); ++y) {
        bool black = true;
        for (int dy = 0; dy < 5; ++dy)
            black = black && Black(window.pixel(2, y + dy));
        if (black)
            return y;
    }
    return 0;
}

}  // namespace e2e::scene
