/*
 * Command-line entry of the replay tool. It reads its only option, --app-dir, runs the script from
 * standard input, writes the trace to standard output and exits with Play's status.
 */
#include <csignal>
#include <iostream>
#include <string>
#include <string_view>

#include "frontends/headless/replay/Driver.h"
#include "toolkit/compat/StandardInput.h"

namespace {

constexpr std::string_view Usage = "usage: kavrel-replay [--app-dir DIR] < script.txt > trace.jsonl\n";

}  // namespace

int main(int argc, char** argv)
{
    std::string appFolder = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An empty argument after --app-dir counts as missing, as does none at all; both exit with
        // 2, like an unknown option.
        if (arg == "--app-dir" && i + 1 < argc && argv[i + 1][0] != '\0') {
            appFolder = argv[++i];
        } else if (arg == "--app-dir") {
            std::cerr << "kavrel-replay: --app-dir needs a folder\n" << Usage;
            return 2;
        } else {
            std::cerr << "kavrel-replay: unknown option '" << arg << "'\n" << Usage;
            return 2;
        }
    }
    // A closed output is reported like a full one, not ended by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // The trace goes out through std::cout alone, so C stdio need not be kept in step.
    std::ios::sync_with_stdio(false);
    replay::Driver driver(appFolder, tk::StandardInput(), std::cout);
    std::string error;
    const int status = driver.Play(error);
    if (status != 0)
        std::cerr << error << '\n';
    return status;
}
