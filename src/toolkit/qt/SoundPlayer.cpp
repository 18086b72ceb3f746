#include "toolkit/qt/SoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "toolkit/qt/Convert.h"

namespace tk::qt {

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(const std::string& path)
{
    auto found = effects_.find(path);
    if (found == effects_.end()) {
        const QString file = ToQString(path);
        // Not kept while missing, so a file that turns up later still plays.
        if (!QFileInfo(file).isFile())
            return;
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(file));
        found = effects_.emplace(path, std::move(effect)).first;
    }
    QSoundEffect& effect = *found->second;
    effect.stop();
    effect.play();
}

}  // namespace tk::qt
