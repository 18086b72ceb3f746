/*
 * Reads and writes the player's sound choice through one user-scope settings store opened at
 * construction.
 */
#include "frontends/qt/app/PlayerSettings.h"

#include <QSettings>
#include <iostream>

namespace {

constexpr const char* SoundKey = "sound/on";

}  // namespace

PlayerSettings::PlayerSettings() : store_(std::make_unique<QSettings>(QSettings::UserScope, "kavrel", "kavrel")) {}

PlayerSettings::~PlayerSettings() = default;

bool PlayerSettings::SoundOn() const
{
    // A missing key reads as true, so sound is on at first start.
    return store_->value(SoundKey, true).toBool();
}

void PlayerSettings::SoundOn(bool on)
{
    store_->setValue(SoundKey, on);
    // The sync writes at once, so the status reflects this write.
    store_->sync();
    if (store_->status() != QSettings::NoError)
        std::cerr << "kavrel: the sound setting cannot be kept in " << store_->fileName().toStdString() << '\n';
}
