#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Fixture.h"

namespace e2e {
namespace {

using namespace scene;

constexpr int Rate = 44100;

// Records what reaches the sound server's null sink, as 16-bit mono.
class Recording {
public:
    explicit Recording(Desktop& desktop) : file_(QDir(desktop.Scratch()).filePath("sink.raw"))
    {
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
        while (QFile(file_).size() < Rate / 10 && clock.elapsed() < 5000)
            QThread::msleep(20);
    }
    ~Recording() { Stop(parec_); }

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

Loudness Measure(const std::vector<std::int16_t>& samples, std::size_t from)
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

// Fires with Enter and waits for the shot to end.
void FireAndWait(Game& game)
{
    game.Activate();
    game.Key("Return");
    QImage client;
    ASSERT_TRUE(game.WaitFor(ShowsBusy, client, 2000)) << "no \"Busy\" after Enter";
    ASSERT_TRUE(game.WaitFor(ShowsReady, client, 3000)) << "no \"Ready\" after the shot";
}

class SoundTest : public E2eTest {};

TEST_F(SoundTest, FiringIsHeardOnTheSoundServer)
{
    Game game;
    Recording recording(game.Desk());
    QThread::msleep(300);
    const std::size_t fired = recording.Samples().size();
    const Loudness before = Measure(recording.Samples(), 0);
    EXPECT_EQ(before.peak, 0) << "the sink before the shot should be silent";

    FireAndWait(game);
    QThread::msleep(500);
    const Loudness after = Measure(recording.Samples(), fired);
    EXPECT_GT(after.peak, 1000) << "the firing sound's peak on the sink, of 32767 (RMS " << after.rms << ")";
    EXPECT_GT(after.rms, 50) << "the firing sound's RMS on the sink";
}

TEST_F(SoundTest, WithoutItsWaveFilesTheGameStaysSilentAndPlaysOn)
{
    Game::Options options;
    options.ownFolderWith = QStringList{"score.dat"};
    Game game(options);
    Recording recording(game.Desk());

    for (int shot = 1; shot <= 2; ++shot)
        FireAndWait(game);
    QThread::msleep(300);
    EXPECT_EQ(Measure(recording.Samples(), 0).peak, 0) << "the sink while a game without wave files fires";
    EXPECT_TRUE(game.Running()) << "the game ended; it wrote: " << game.ErrorOutput();

    const QImage before = game.Client();
    QThread::msleep(200);
    EXPECT_NE(before.copy(0, TargetTopLimit, before.width(), 120),
              game.Client().copy(0, TargetTopLimit, before.width(), 120))
        << "the targets stand still";
    game.ClickCloseBox();
    EXPECT_EQ(game.WaitForExit(5000), std::optional<int>(0)) << "the game's end by its close box";
}

// The game folder as `cmake --install` lays it out, started by its link in
// bin/: the program finds its sounds beside itself, not beside the link.
TEST_F(SoundTest, TheInstalledGameStartedByItsLinkFindsItsSounds)
{
    const QString prefix = QDir(Desktop::Get().Scratch()).filePath("installed");
    Desktop::Get().Run("cmake", {"-DCMAKE_INSTALL_PREFIX=" + prefix, "-P", KAVREL_E2E_APP_INSTALL_SCRIPT}, 60000);
    Game::Options options;
    options.program = QDir(prefix).filePath("bin/kavrel");
    Game game(options);
    Recording recording(game.Desk());
    QThread::msleep(200);
    const std::size_t fired = recording.Samples().size();
    FireAndWait(game);
    QThread::msleep(500);
    EXPECT_GT(Measure(recording.Samples(), fired).peak, 1000) << "the installed game's firing sound on the sink";
    game.ClickCloseBox();
    EXPECT_EQ(game.WaitForExit(5000), std::optional<int>(0)) << "the installed game's end by its close box";
}

}  // namespace
}  // namespace e2e
