// Qt Multimedia as the game's Qt face once used it: one QSoundEffect per
// wave file, stopped and played again for each request (the other one
// stopped too, so one sound plays at a time).
#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>
#include <array>
#include <memory>

#include "QtWait.h"
#include "Session.h"

int main(int argc, char* argv[])
{
    using namespace bench::sound;
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(argc, argv);
    std::array<std::unique_ptr<QSoundEffect>, 2> effects;
    for (int effect : {Hit, Firing}) {
        effects[effect] = std::make_unique<QSoundEffect>();
        effects[effect]->setSource(QUrl::fromLocalFile(QString::fromStdString(options.files[effect])));
    }
    // Ready once both files are loaded, or have failed to.
    const std::int64_t giveUp = Now() + 5'000'000'000;
    auto settled = [&] {
        for (const auto& effect : effects) {
            if (effect->status() == QSoundEffect::Loading || effect->status() == QSoundEffect::Null)
                return false;
        }
        return true;
    };
    while (!settled() && Now() < giveUp)
        WaitUntil(Now() + 1'000'000);
    SayReady();
    PlayAll(
        options,
        [&](int effect) {
            for (const auto& other : effects)
                other->stop();
            effects[effect]->play();
        },
        WaitUntil);
}
