/*
 * Reads the command line, checks the script to play and opens the file to record into, then hands
 * the remaining arguments and the session to RunGame. A bad option, a script that fails its check,
 * or a recording file that exists or is refused each end the process with status 2 before any
 * window opens. Help and version print to standard output and return 0.
 */
#include <csignal>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/SoundEffects.h"
#include "frontends/qt/app/CheckedScript.h"
#include "frontends/qt/app/Options.h"
#include "frontends/qt/app/RunGame.h"
#include "scores/ScoreFile.h"
#include "scores/TableHome.h"
#include "script/RecordingFile.h"
#include "script/ScriptReader.h"
#include "toolkit/SystemFolders.h"

namespace {

// The files a recording may never go into.
std::vector<replay::OwnFile> OwnFiles(const std::string& script)
{
    // The running executable always comes first; the entries based on the program folder are added
    // only when that folder is known.
    std::vector<replay::OwnFile> own{{"/proc/self/exe", "the game itself"}};
    if (const std::string folder = tk::ProgramFolder(); !folder.empty()) {
        own.push_back({scores::PathIn(folder), "the high-score table beside the game"});
        for (std::string_view sound : SoundEffectFiles)
            own.push_back({folder + "/" + std::string(sound), "one of the game's sounds"});
    }
    // An empty data folder adds nothing.
    if (const std::string data = tk::UserDataFolder(); !data.empty())
        own.push_back(
            {scores::PathIn(data + "/" + std::string(scores::DataFolderName)), "the player's high-score table"});
    // Recording over the script being played would destroy the script while it is read.
    if (!script.empty())
        own.push_back({script, "the script being played"});
    return own;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A recording to a pipe whose reader has gone fails like a full disk:
    // the game plays on.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    try {
        // ReadOptions reports an unusable command line by throwing std::invalid_argument.
        options = ReadOptions(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::cerr << "kavrel: " << error.what() << "\nTry 'kavrel --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "kavrel " << KAVREL_VERSION << '\n';
        return 0;
    }

    Session session;
    if (!options.play.empty()) {
        try {
            session.script = CheckedScript(options.play);
        } catch (const replay::ScriptError& error) {
            std::cerr << "kavrel: " << options.play << ": " << error.what() << '\n';
            return 2;
        }
        session.play = true;
        session.playName = options.play;
        session.speed = options.speed;
    }
    std::unique_ptr<replay::RecordingFile> record;
    if (!options.record.empty()) {
        try {
            // The recording file lives in main until RunGame returns, because the session holds
            // only a pointer to its stream.
            record = std::make_unique<replay::RecordingFile>(options.record, options.replace, OwnFiles(options.play));
        } catch (const replay::RecordingExists& error) {
            std::cerr << "kavrel: " << options.record << ": " << error.what() << " (--replace records over it)\n";
            return 2;
        } catch (const replay::RecordingRefused& error) {
            std::cerr << "kavrel: " << options.record << ": " << error.what() << '\n';
            return 2;
        }
        session.record = &record->Stream();
        session.recordName = options.record;
    }

    // What is not ours is Qt's.
    std::vector<char*> rest;
    // These pointers go into the strings of options.rest, which stay alive until RunGame returns.
    for (std::string& arg : options.rest)
        rest.push_back(arg.data());
    // Following the argv convention, a null pointer ends the list, and it is not counted in
    // restCount.
    rest.push_back(nullptr);
    int restCount = static_cast<int>(options.rest.size());
    return RunGame(restCount, rest.data(), std::move(session));
}
