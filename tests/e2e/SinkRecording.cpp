/*
 * Records, through a parec child process, what reaches the desktop's monitor source into sink.raw
 * in the desktop's scratch folder, as 16-bit little-endian mono at Rate. The file grows while the
 * test runs. Samples reads back whatever is in it at that moment, and Keep copies it into the
 * failures folder. Measure turns a stretch of samples, from a given index to the end, into a peak
 * and an RMS.
 */
#include "SinkRecording.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace e2e {

Recording::Recording(Desktop& desktop) : file_(QDir(desktop.Scratch()).filePath("sink.raw"))
{
    // A file left by an earlier recording would otherwise put its samples ahead of this one's.
    QFile::remove(file_);
    parec_.setProcessEnvironment(desktop.Environment());
    parec_.setStandardOutputFile(file_);
    parec_.start("parec", {"--device=" + desktop.MonitorSource(), "--format=s16le", "--rate=" + QString::number(Rate),
                           "--channels=1", "--raw", "--latency-msec=20"});
    if (!parec_.waitForStarted(5000))
        throw std::runtime_error("cannot start parec");
    // The stream is open once bytes (silence) start to arrive.
    QElapsedTimer clock;
    clock.start();
    // The file size is in bytes, so Rate / 10 bytes is Rate / 20 samples, 50 ms of sound. After 5
    // s without them the wait gives up without throwing.
    while (QFile(file_).size() < Rate / 10 && clock.elapsed() < 5000)
        QThread::msleep(20);
}

Recording::~Recording()
{
    Stop(parec_);
}

void Recording::Keep(const QString& name) const
{
    QDir().mkpath(KAVREL_E2E_FAILURES);
    const QString kept = QDir(KAVREL_E2E_FAILURES).filePath(name);
    QFile::remove(kept);
    if (QFile::copy(file_, kept))
        std::printf("  the recording is kept in %s\n", qPrintable(kept));
}

std::vector<std::int16_t> Recording::Samples() const
{
    QFile raw(file_);
    raw.open(QIODevice::ReadOnly);
    const QByteArray bytes = raw.readAll();
    // Dividing by 2 drops an odd trailing byte that parec has not yet completed into a sample.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

Loudness Measure(const std::vector<std::int16_t>& samples, std::size_t from)
{
    Loudness loudness;
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        loudness.peak = std::max(loudness.peak, std::abs(static_cast<int>(samples[i])));
        sum += double(samples[i]) * samples[i];
    }
    // An empty range, with `from` at or past the end, leaves both figures 0. For samples {3, -4}
    // from 0 the peak is 4 and the RMS is sqrt((9 + 16) / 2), about 3.54.
    if (samples.size() > from)
        loudness.rms = std::sqrt(sum / double(samples.size() - from));
    return loudness;
}

}  // namespace e2e
