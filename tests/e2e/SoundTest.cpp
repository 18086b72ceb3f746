#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Fixture.h"
#include "Hearing.h"
#include "SinkRecording.h"
#include "frontends/qt/sound/WaveFile.h"

namespace e2e {
namespace {

using namespace scene;

// Fires with Enter and waits for the shot to end.
void FireAndWait(Game& game)
{
    game.Activate();
    game.Key("Return");
    QImage client;
    ASSERT_TRUE(game.WaitFor(ShowsBusy, client, Patience)) << "no \"Busy\" after Enter";
    ASSERT_TRUE(game.WaitFor(ShowsReady, client, Patience)) << "no \"Ready\" after the shot";
}

// Longer than either effect, as the sink counts time.
constexpr double AfterASound = 0.5;

// The targets go on moving in the game's window.
void ExpectTargetsMove(Game& game)
{
    const QRect targets(0, TargetTopLimit, game.ClientRect().width(), 120);
    const QImage before = game.Client().copy(targets);
    QImage after;
    EXPECT_TRUE(game.WaitFor([&](const QImage& image) { return image.copy(targets) != before; }, after, Patience))
        << "the targets stand still";
}

class SoundTest : public E2eTest {};

TEST_F(SoundTest, FiringIsHeardOnTheSoundServer)
{
    Game game;
    Recording recording(game.Desk());
    recording.WaitForMore(0.3);
    const std::size_t fired = recording.Samples().size();
    const Loudness before = Measure(recording.Samples(), 0);
    EXPECT_EQ(before.peak, 0) << "the sink before the shot should be silent";

    FireAndWait(game);
    recording.WaitForMore(AfterASound);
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
    recording.WaitForMore(AfterASound);
    EXPECT_EQ(Measure(recording.Samples(), 0).peak, 0) << "the sink while a game without wave files fires";
    EXPECT_TRUE(game.Running()) << "the game ended; it wrote: " << game.ErrorOutput();

    ExpectTargetsMove(game);
    game.ClickCloseBox();
    EXPECT_EQ(game.WaitForExit(Patience), std::optional<int>(0)) << "the game's end by its close box";
}

// The game folder as `cmake --install` lays it out, started by its link in
// bin/: the program finds its sounds beside itself, not beside the link.
TEST_F(SoundTest, TheInstalledGameStartedByItsLinkFindsItsSounds)
{
    const QString prefix = QDir(Desktop::Get().Scratch()).filePath("installed");
    Desktop::Get().Run("cmake", {"-DCMAKE_INSTALL_PREFIX=" + prefix, "-P", KAVREL_E2E_APP_INSTALL_SCRIPT});
    Game::Options options;
    options.program = QDir(prefix).filePath("bin/kavrel");
    Game game(options);
    Recording recording(game.Desk());
    recording.WaitForMore(0.2);
    const std::size_t fired = recording.Samples().size();
    FireAndWait(game);
    recording.WaitForMore(AfterASound);
    EXPECT_GT(Measure(recording.Samples(), fired).peak, 1000) << "the installed game's firing sound on the sink";
    game.ClickCloseBox();
    EXPECT_EQ(game.WaitForExit(Patience), std::optional<int>(0)) << "the installed game's end by its close box";
}

// The two effects as the game plays them, by effect number.
std::vector<std::vector<std::int16_t>> Effects()
{
    return {tk::sound::ReadWaveFile(QDir(ResourcesDir()).filePath("Mystery0.wav").toStdString()),
            tk::sound::ReadWaveFile(QDir(ResourcesDir()).filePath("Mystery1.wav").toStdString())};
}

Game::Options LoggingSounds()
{
    Game::Options options;
    options.env.insert("QT_LOGGING_RULES", "kavrel.sound.debug=true");
    return options;
}

int Count(const std::vector<hearing::Request>& requests, int effect)
{
    return int(std::ranges::count(requests, effect, &hearing::Request::effect));
}

// Every sound the game asked for is found in the recording, as the effect
// asked for, and nothing else is.
void ExpectEveryRequestHeard(Game& game, const Recording& recording)
{
    const std::vector<hearing::Request> requests = hearing::Requests(game.ErrorOutput());
    const std::vector<hearing::Onset> onsets = hearing::Onsets(recording.Samples(), Rate, Effects());
    // Pairs a request with an onset at most this much later than the
    // promptest: room for a loaded machine, far less than the pace.
    const hearing::Pairing pairing = hearing::Pair(requests, onsets, 0.15);
    EXPECT_EQ(pairing.paired, int(requests.size())) << "unheard: " << hearing::Describe(pairing.unheard).toStdString()
                                                    << "\nrequested: " << hearing::Describe(requests).toStdString()
                                                    << "\nheard: " << hearing::Describe(onsets).toStdString();
    EXPECT_TRUE(pairing.unasked.empty()) << "heard unasked: " << hearing::Describe(pairing.unasked).toStdString();
    if (pairing.paired != int(requests.size()) || !pairing.unasked.empty()) {
        // What is needed to tell a sound the game lost from one the
        // listening missed.
        const QString test = testing::UnitTest::GetInstance()->current_test_info()->name();
        recording.Keep(test + ".raw");
        QFile log(QDir(KAVREL_E2E_FAILURES).filePath(test + ".log"));
        if (log.open(QIODevice::WriteOnly))
            log.write(game.ErrorOutput().toUtf8());
    }
    if (!pairing.lateness.empty()) {
        std::vector<double> lateness = pairing.lateness;
        std::ranges::sort(lateness);
        const double heard = std::ranges::min(onsets, {}, &hearing::Onset::heard).heard;
        std::printf("%zu requests (%d fire, %d hit), %zu onsets (the shortest heard for %.0f ms); lateness after the "
                    "promptest, ms: median %.1f, 90th %.1f, max %.1f\n",
                    requests.size(), Count(requests, hearing::Firing), Count(requests, hearing::Hit), onsets.size(),
                    1000 * heard, 1000 * lateness[lateness.size() / 2], 1000 * lateness[lateness.size() * 9 / 10],
                    1000 * lateness.back());
    }
    // The server reports when it starts the stream again after silence
    // (a sound cut short by the next is not reported): a figure, not a check.
    static const QRegularExpression startedLine(R"(sound-started (\d+) (\d+))");
    std::vector<double> started;
    for (auto match = startedLine.globalMatch(game.ErrorOutput()); match.hasNext();) {
        const auto found = match.next();
        started.push_back((found.captured(2).toDouble() - found.captured(1).toDouble()) / 1e6);
    }
    if (!started.empty()) {
        std::ranges::sort(started);
        std::printf("%zu sounds started after silence, request to start, ms: median %.1f, max %.1f\n", started.size(),
                    started[started.size() / 2], started.back());
    }
}

TEST_F(SoundTest, EveryFiringAndHitIsHeardAtARelaxedPace)
{
    Game game(LoggingSounds());
    Recording recording(game.Desk());
    constexpr int Shots = 40;
    game.Activate();
    // The pace is kept on the sink's clock: 0.8 s of recording between
    // shots, however late the machine runs the test.
    double last = -1;
    const auto fired = [&game](int shots) {
        return [&game, shots] { return Count(hearing::Requests(game.ErrorOutput()), hearing::Firing) >= shots; };
    };
    for (int shot = 0; shot < Shots; ++shot) {
        // One shot at a time: the next once the last has ended, or once the
        // five-second pause after a cleared stage is over. "Ready" shows
        // for a moment when the last target is hit, before the stage panel
        // comes up, and Enter in the pause fires nothing: then Enter is
        // pressed again once the pause is over.
        bool taken = false;
        for (int press = 0; press < 4 && !taken; ++press) {
            QImage client;
            ASSERT_TRUE(game.WaitFor(ShowsReady, client, Patience)) << "no \"Ready\" before shot " << shot + 1;
            if (last >= 0)
                recording.WaitUntil(last + 0.8);
            game.Key("Return");
            const double pressed = recording.Seconds();
            taken = WaitUntil(fired(shot + 1), 3000) || (!Panel(game.Client()) && WaitUntil(fired(shot + 1)));
            ASSERT_TRUE(taken || Panel(game.Client()))
                << "Enter fired nothing, with no stage panel up, at shot " << shot + 1;
            if (taken)
                last = pressed;
        }
        ASSERT_TRUE(taken) << "shot " << shot + 1 << " never fired";
        // The shot in the air, so that the next "Ready" seen is its end.
        QImage client;
        ASSERT_TRUE(game.WaitFor(ShowsBusy, client, Patience)) << "no \"Busy\" after shot " << shot + 1;
    }
    recording.WaitForMore(2 * AfterASound);

    const std::vector<hearing::Request> requests = hearing::Requests(game.ErrorOutput());
    EXPECT_EQ(Count(requests, hearing::Firing), Shots) << "firing sounds asked for, of " << Shots << " shots";
    EXPECT_GE(hearing::Onsets(recording.Samples(), Rate, Effects()).size(), std::size_t(Shots))
        << "sounds heard for " << Shots << " shots";
    ExpectEveryRequestHeard(game, recording);
}

// A shot every 0.4 s: a hit cuts its shot's firing sound short, and the next
// shot's firing cuts the hit short. Every one is still heard.
TEST_F(SoundTest, EveryFiringAndHitIsHeardAtAQuickPace)
{
    Game game(LoggingSounds());
    Recording recording(game.Desk());
    constexpr int Shots = 40;
    game.Activate();
    // The pace is kept on the sink's clock: a shot every 0.4 s of recording,
    // however late the machine runs the test.
    const double start = recording.Seconds();
    for (int shot = 0; shot < Shots; ++shot) {
        recording.WaitUntil(start + 0.4 * shot);
        game.Key("Return");
    }
    recording.WaitForMore(2 * AfterASound);

    const std::vector<hearing::Request> requests = hearing::Requests(game.ErrorOutput());
    // A key press that comes while the shot is still in the air, or in the
    // pause after a cleared stage, fires nothing; on a loaded machine the
    // shot may take longer than 0.4 s.
    EXPECT_GE(Count(requests, hearing::Firing), Shots / 2) << "firing sounds asked for, of " << Shots << " shots";
    EXPECT_GT(Count(requests, hearing::Hit), 0) << "no shot hit, so no sound was cut short";
    ExpectEveryRequestHeard(game, recording);
}

// Fires and checks the game goes on: the shots end, the targets move.
void ExpectPlaysOnSilently(Game& game, const Recording& recording)
{
    for (int shot = 1; shot <= 3; ++shot)
        FireAndWait(game);
    recording.WaitForMore(AfterASound);
    EXPECT_EQ(Measure(recording.Samples(), 0).peak, 0) << "the sink while the game fires";
    ASSERT_TRUE(game.Running()) << "the game ended; it wrote: " << game.ErrorOutput();
    ExpectTargetsMove(game);
}

TEST_F(SoundTest, WithoutASoundServerTheGamePlaysOnSilentlyAndSaysSoOnce)
{
    Game::Options options;
    options.env.insert("PULSE_SERVER", "unix:" + QDir(Desktop::Get().Scratch()).filePath("no-sound-server"));
    Game game(options);
    Recording recording(game.Desk());
    ExpectPlaysOnSilently(game, recording);
    EXPECT_EQ(game.ErrorOutput().count("no sound server"), 1) << "it wrote: " << game.ErrorOutput();
    game.ClickCloseBox();
    EXPECT_EQ(game.WaitForExit(Patience), std::optional<int>(0)) << "the game's end by its close box";
}

// A firing sound that is not a wave file, or far too large to be one the
// game would play: silence, the game plays on, and says once what is wrong.
TEST_F(SoundTest, AnUnplayableWaveFileIsSilentAndTheGamePlaysOn)
{
    struct Case {
        const char* name;
        QByteArray content;
        const char* why;
    };
    QByteArray huge("RIFF\xff\xff\xff\x7fWAVEfmt ", 16);
    huge.append(QByteArray::fromHex("1000000001000100112b0000225600000200100064617461ffffff7f"));
    huge.append(QByteArray(9 * 1024 * 1024, '\x40'));
    const std::vector<Case> cases = {
        {"garbage", QByteArray(4000, 'x'), "it is not a RIFF wave file"},
        {"huge", huge, "it is larger than 8 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::Options options;
        options.ownFolderWith = QStringList{"score.dat", "Mystery0.wav"};
        Game game(options);
        QFile wave(QDir(game.Folder()).filePath("Mystery1.wav"));
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly) && wave.write(c.content) == c.content.size());
        wave.close();
        Recording recording(game.Desk());
        for (int shot = 1; shot <= 3; ++shot)
            FireAndWait(game);
        recording.WaitForMore(AfterASound);
        const std::vector<hearing::Onset> onsets = hearing::Onsets(recording.Samples(), Rate, Effects());
        EXPECT_EQ(std::ranges::count(onsets, hearing::Firing, &hearing::Onset::effect), 0)
            << "firing sounds heard: " << hearing::Describe(onsets).toStdString();
        ASSERT_TRUE(game.Running()) << "the game ended; it wrote: " << game.ErrorOutput();
        EXPECT_EQ(game.ErrorOutput().count("Mystery1.wav: " + QString(c.why)), 1) << "it wrote: " << game.ErrorOutput();
        game.ClickCloseBox();
        EXPECT_EQ(game.WaitForExit(Patience), std::optional<int>(0)) << "the game's end by its close box";
    }
}

}  // namespace
}  // namespace e2e
