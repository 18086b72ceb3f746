// Sound off: M silences the game on the sound server, no sound is even
// asked for, and the choice holds at the next start, where the game does
// not connect to the server at all until the sound is back on.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "Fixture.h"
#include "Hearing.h"
#include "SinkRecording.h"

namespace e2e {
namespace {

using namespace scene;

Game::Options WithSettings(const QTemporaryDir& settings)
{
    Game::Options options;
    options.env.insert("XDG_CONFIG_HOME", settings.path());
    options.env.insert("QT_LOGGING_RULES", "kavrel.sound.debug=true");
    return options;
}

// Fires and waits for the shot to end; the loudness heard meanwhile.
Loudness FireAndListen(Game& game, const Recording& recording)
{
    const std::size_t from = recording.Samples().size();
    game.Activate();
    game.Key("Return");
    QImage client;
    EXPECT_TRUE(game.WaitFor(ShowsBusy, client, 3000)) << "no \"Busy\" after Enter";
    EXPECT_TRUE(game.WaitFor(ShowsReady, client, 3000)) << "no \"Ready\" after the shot";
    QThread::msleep(300);
    return Measure(recording.Samples(), from);
}

// The sound server's clients that are the game.
int GameClients(const Desktop& desktop)
{
    return static_cast<int>(desktop.Run("pactl", {"list", "short", "clients"}).count("kavrel"));
}

QString SettingsText(const QTemporaryDir& settings)
{
    QFile file(QDir(settings.path()).filePath("kavrel/kavrel.conf"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class MuteTest : public E2eTest {};

TEST_F(MuteTest, SoundOffIsSilentAsksNothingOfTheServerAndHoldsAtTheNextStart)
{
    QTemporaryDir settings;
    {
        Game game(WithSettings(settings));
        Recording recording(game.Desk());
        game.Activate();
        game.Key("m");
        const Loudness muted = FireAndListen(game, recording);
        EXPECT_EQ(muted.peak, 0) << "the firing sound was heard with the sound off";
        EXPECT_TRUE(hearing::Requests(game.ErrorOutput()).empty())
            << "sounds asked for: " << hearing::Describe(hearing::Requests(game.ErrorOutput())).toStdString();
        game.ClickCloseBox();
        ASSERT_EQ(game.WaitForExit(10000), 0) << game.ErrorOutput().toStdString();
    }
    EXPECT_TRUE(SettingsText(settings).contains("on=false")) << SettingsText(settings).toStdString();

    Game game(WithSettings(settings));
    Recording recording(game.Desk());
    EXPECT_EQ(FireAndListen(game, recording).peak, 0) << "the sound came back at the next start";
    EXPECT_EQ(GameClients(game.Desk()), 0) << "the muted game connected to the sound server";

    game.Key("m");
    ASSERT_TRUE(WaitUntil([&] { return GameClients(game.Desk()) == 1; })) << "sound on, the game never connected";
    const Loudness heard = FireAndListen(game, recording);
    EXPECT_GT(heard.peak, 1000) << "no firing sound once the sound is on again";
    const std::vector<hearing::Request> requests = hearing::Requests(game.ErrorOutput());
    EXPECT_EQ(std::ranges::count(requests, hearing::Firing, &hearing::Request::effect), 1)
        << "sounds asked for: " << hearing::Describe(requests).toStdString();
    game.ClickCloseBox();
    ASSERT_EQ(game.WaitForExit(10000), 0) << game.ErrorOutput().toStdString();
    EXPECT_TRUE(SettingsText(settings).contains("on=true")) << SettingsText(settings).toStdString();
}

}  // namespace
}  // namespace e2e
