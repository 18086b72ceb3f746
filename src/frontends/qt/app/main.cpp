#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "frontends/qt/app/Options.h"
#include "frontends/qt/app/RunGame.h"

namespace {

// The script of --play, read whole before any window shows.
std::vector<replay::Command> LoadScript(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        throw replay::ScriptError(std::string("line 1: the script cannot be read (") + std::strerror(errno) + ")");
    return replay::ReadScript(in);
}

}  // namespace

int main(int argc, char* argv[])
{
    Options options;
    try {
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
            session.script = LoadScript(options.play);
        } catch (const replay::ScriptError& error) {
            std::cerr << "kavrel: " << options.play << ": " << error.what() << '\n';
            return 2;
        }
        session.play = true;
        session.speed = options.speed;
    }
    std::ofstream record;
    if (!options.record.empty()) {
        record.open(options.record, std::ios::binary | std::ios::trunc);
        if (!record.is_open()) {
            std::cerr << "kavrel: " << options.record << ": cannot write the recording (" << std::strerror(errno)
                      << ")\n";
            return 2;
        }
        session.record = &record;
        session.recordName = options.record;
    }

    // What is not ours is Qt's.
    std::vector<char*> rest;
    for (std::string& arg : options.rest)
        rest.push_back(arg.data());
    rest.push_back(nullptr);
    int restCount = static_cast<int>(options.rest.size());
    return RunGame(restCount, rest.data(), std::move(session));
}
