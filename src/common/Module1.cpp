#include "common/Module1.h"

#include "common/SoundEffects.h"
#include "toolkit/Application.h"

Module1::Module1(tk::Application& app) : app_(app) {}

void Module1::PlaySoundEffect(tk::Byte Effect)
{
    // Without a known folder there is no file to play: silence, never a
    // file of the root folder.
    if (Effect.value() >= SoundEffectFiles.size() || app_.Path().empty())
        return;
    app_.PlaySound(app_.Path() + "/" + std::string(SoundEffectFiles[Effect.value()]));
}
