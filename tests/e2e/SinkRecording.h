#pragma once

#include <QProcess>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Desktop.h"
#include "frontends/qt/sound/WaveFile.h"

namespace e2e {

// The rate the game plays at, so the recording holds its very samples.
inline constexpr int Rate = tk::sound::OutputRate;

// Records what reaches the sound server's null sink, as 16-bit mono.
class Recording {
public:
    explicit Recording(Desktop& desktop);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Keeps the recording as it is now under `name` in the build's
    // e2e-failures folder (16-bit mono raw at Rate), and says where.
    void Keep(const QString& name) const;
    // The samples recorded so far.
    std::vector<std::int16_t> Samples() const;

private:
    QString file_;
    QProcess parec_;
};

struct Loudness {
    int peak = 0;
    double rms = 0;
};
// How loud the samples are from `from` on.
Loudness Measure(const std::vector<std::int16_t>& samples, std::size_t from);

}  // namespace e2e
