// Qt Multimedia's lower level: one long-lived QAudioSink fed every 5 ms
// with as much as it takes of the wave data decoded once, silence between
// sounds; a request starts its sound at the next feed, behind what the
// sink already holds.
#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "QtWait.h"
#include "Session.h"
#include "frontends/qt/sound/WaveFile.h"

namespace {

using tk::sound::Samples;

}  // namespace

int main(int argc, char* argv[])
{
    using namespace bench::sound;
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(argc, argv);
    Samples sounds[2];
    for (int effect : {Hit, Firing}) {
        try {
            sounds[effect] = tk::sound::ReadWaveFile(options.files[effect]);
        } catch (const tk::sound::WaveError& error) {
            std::fprintf(stderr, "cannot play %s: %s\n", options.files[effect].c_str(), error.what());
        }
    }
    QAudioFormat format;
    format.setSampleRate(tk::sound::OutputRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        std::fprintf(stderr, "no audio output\n");
    QAudioSink sink(device, format);
    // About 30 ms: less and Qt's PulseAudio sink starves between feeds.
    sink.setBufferSize(format.bytesForDuration(30'000));
    QIODevice* input = sink.start();

    const Samples* playing = nullptr;
    std::size_t position = 0;
    std::vector<std::int16_t> block;
    QTimer feeder;
    feeder.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        if (!input)
            return;
        block.assign(std::size_t(sink.bytesFree()) / sizeof(std::int16_t), 0);
        if (playing && position < playing->size()) {
            const std::size_t count = std::min(block.size(), playing->size() - position);
            std::copy_n(playing->begin() + long(position), count, block.begin());
            position += count;
        }
        input->write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(std::int16_t)));
    });
    feeder.start(5);
    // Ready once the sink runs (or has failed to).
    const std::int64_t giveUp = Now() + 5'000'000'000;
    while (input && sink.state() != QAudio::ActiveState && sink.error() == QAudio::NoError && Now() < giveUp)
        WaitUntil(Now() + 1'000'000);
    SayReady();
    PlayAll(
        options,
        [&](int effect) {
            playing = sounds[effect].empty() ? nullptr : &sounds[effect];
            position = 0;
        },
        WaitUntil);
}
