#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "Desktop.h"
#include "Patience.h"
#include "frontends/qt/sound/WaveFile.h"

// What reaches the sound server's null sink, recorded for the tests that
// listen to the game.
namespace e2e {

// The rate the game plays at, so the recording holds its very samples.
inline constexpr int Rate = tk::sound::OutputRate;

// Records what reaches the sound server's null sink, as 16-bit mono.
class Recording {
public:
    explicit Recording(Desktop& desktop) : file_(QDir(desktop.Scratch()).filePath("sink.raw"))
    {
        QFile::remove(file_);
        parec_.setProcessEnvironment(desktop.Environment());
        parec_.setStandardOutputFile(file_);
        parec_.start("parec", {"--device=" + desktop.MonitorSource(), "--format=s16le",
                               "--rate=" + QString::number(Rate), "--channels=1", "--raw", "--latency-msec=20"});
        if (!parec_.waitForStarted(Patience))
            throw std::runtime_error("cannot start parec");
        // The stream is open once samples (silence) start to arrive.
        WaitForMore(0.05);
    }
    ~Recording() { Stop(parec_); }

    // Keeps the recording as it is now under `name` in the build's
    // e2e-failures folder (16-bit mono raw at Rate), and says where.
    void Keep(const QString& name) const
    {
        QDir().mkpath(KAVREL_E2E_FAILURES);
        const QString kept = QDir(KAVREL_E2E_FAILURES).filePath(name);
        QFile::remove(kept);
        if (QFile::copy(file_, kept))
            std::printf("  the recording is kept in %s\n", qPrintable(kept));
    }

    // The recording's own clock: seconds of samples recorded so far.
    double Seconds() const { return double(QFile(file_).size() / 2) / Rate; }

    // Waits until the recording holds `seconds` of samples: time as the sink
    // counts it, whatever else the machine is doing. Throws when the samples
    // stop coming.
    void WaitUntil(double seconds) const
    {
        if (!e2e::WaitUntil([&] { return Seconds() >= seconds; }, Patience, 5))
            throw std::runtime_error("the sink's recording stopped at " + std::to_string(Seconds()) + " s");
    }
    // Waits for `seconds` more of samples.
    void WaitForMore(double seconds) const { WaitUntil(Seconds() + seconds); }

    // The samples recorded so far.
    std::vector<std::int16_t> Samples() const
    {
        QFile raw(file_);
        raw.open(QIODevice::ReadOnly);
        const QByteArray bytes = raw.readAll();
        std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }

private:
    QString file_;
    QProcess parec_;
};

struct Loudness {
    int peak = 0;
    double rms = 0;
};

inline Loudness Measure(const std::vector<std::int16_t>& samples, std::size_t from)
{
    Loudness loudness;
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        loudness.peak = std::max(loudness.peak, std::abs(static_cast<int>(samples[i])));
        sum += double(samples[i]) * samples[i];
    }
    if (samples.size() > from)
        loudness.rms = std::sqrt(sum / double(samples.size() - from));
    return loudness;
}

}  // namespace e2e
