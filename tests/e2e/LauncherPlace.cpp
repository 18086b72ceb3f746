/*
 * Finds where the launcher's left edge lies in a client-area picture, measured against the lit
 * pixels of a reference picture of it at rest, and words a test verdict on that place.
 */
#include "LauncherPlace.h"

#include <QDir>

#include "Game.h"
#include "Scene.h"

namespace e2e {

std::optional<int> LauncherLeft(const QImage& client)
{
    static const QRect drawn = [] {
        const QImage rest(QDir(ResourcesDir()).filePath("launcher_101.bmp"));
        return scene::Bounds(rest, rest.rect(), scene::NotBlack);
    }();
    const auto box = scene::Launcher(client);
    if (!box || box->height() != drawn.height())
        return std::nullopt;
    // A left edge at column 0 may be cut off there, so the right edge, offset from the reference's
    // right, gives the left.
    if (box->left() > 0)
        return box->left() - drawn.left();
    return box->right() - drawn.right();
}

::testing::AssertionResult LauncherVerdict(std::optional<int> seen, int expected)
{
    if (seen == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the launcher's left edge: expected x = " << expected << ", seen "
           << (seen ? QString::number(*seen) : QString("no launcher at rest")).toStdString();
}

}  // namespace e2e
