// SDL2's audio: one device opened for the whole run, its callback copying
// the sound playing (converted once to the device's format), silence
// between sounds; a request starts its sound at the next callback.
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "Session.h"

namespace {

// Shared by the main thread and the audio callback: playing points into sounds, or is null for
// silence, and position is a byte offset into it.
struct Player {
    std::vector<Uint8> sounds[2];
    const std::vector<Uint8>* playing = nullptr;
    std::size_t position = 0;
};

// The SDL audio callback. Suppose 300 bytes of the sound are left and SDL asks for 1024: it copies
// 300 bytes and zeroes the other 724. Position then equals the size, so every later call gives
// silence until a request resets it.
void Fill(void* self, Uint8* stream, int length)
{
    auto& player = *static_cast<Player*>(self);
    std::size_t copied = 0;
    if (player.playing && player.position < player.playing->size()) {
        copied = std::min(std::size_t(length), player.playing->size() - player.position);
        std::memcpy(stream, player.playing->data() + player.position, copied);
        player.position += copied;
    }
    std::memset(stream + copied, 0, std::size_t(length) - copied);
}

// The file as the device plays it, or nothing when SDL cannot read it.
std::vector<Uint8> Load(const std::string& file, const SDL_AudioSpec& device)
{
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) {
        std::fprintf(stderr, "cannot play %s: %s\n", file.c_str(), SDL_GetError());
        return {};
    }
    SDL_AudioCVT convert;
    SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, device.format, device.channels, device.freq);
    // The conversion runs in place and may need more room than the input takes, so the buffer is
    // sized by len_mult, and the max keeps it at least as large as the input.
    std::vector<Uint8> converted(std::size_t(length) * std::max(1, convert.len_mult));
    std::memcpy(converted.data(), data, length);
    SDL_FreeWAV(data);
    if (convert.needed) {
        convert.buf = converted.data();
        convert.len = int(length);
        SDL_ConvertAudio(&convert);
        // len_cvt is the length of the converted data, so the vector is cut to exactly that.
        converted.resize(std::size_t(convert.len_cvt));
    } else {
        converted.resize(length);
    }
    return converted;
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace bench::sound;
    const Options options = ParseOptions(argc, argv);
    Player player;
    // If the device stays 0, requests do nothing, but they are still timed and reported, so the
    // run carries on without sound.
    SDL_AudioDeviceID device = 0;
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
    } else {
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = Fill;
        wanted.userdata = &player;
        SDL_AudioSpec got{};
        // got receives the device's actual spec, and the sounds are converted to that spec when
        // they are loaded.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (!device) {
            std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        } else {
            for (int effect : {Hit, Firing})
                player.sounds[effect] = Load(options.files[effect], got);
            // The device is unpaused only after both sounds are loaded, so the callback never runs
            // while the sounds vector is being filled.
            SDL_PauseAudioDevice(device, 0);
        }
    }
    SayReady();
    PlayAll(
        options,
        [&](int effect) {
            if (!device)
                return;
            // The lock keeps the callback from running between the change of playing and the reset
            // of position.
            SDL_LockAudioDevice(device);
            player.playing = player.sounds[effect].empty() ? nullptr : &player.sounds[effect];
            player.position = 0;
            SDL_UnlockAudioDevice(device);
        },
        [](std::int64_t until) { std::this_thread::sleep_for(std::chrono::nanoseconds(until - Now())); });
    // The device is closed before SDL_Quit shuts down the audio subsystem.
    if (device)
        SDL_CloseAudioDevice(device);
    SDL_Quit();
}
