/*
 * Parses the game's command line into Options and builds its help text. The program name and each
 * argument not starting with "--" go to rest in order, and an option that takes a value consumes
 * the next argument. Pairings are checked after the loop, so the order of options does not matter.
 * Every error is an invalid_argument carrying the message for the user.
 */
#include "frontends/qt/app/Options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "common/Texts.h"
#include "game/Rules.h"

namespace {

// A number above 0 in plain decimal ("2", "0.5"), or "max".
std::optional<double> Speed(std::string_view word)
{
    // "max" comes back as no value at all.
    if (word == "max")
        return std::nullopt;
    double value = 0;
    // Only fixed notation is read. "2" and "0.5" pass; "2x" and "1e3" leave text unread, "inf" is
    // not finite, and "0" or "-1" are not above 0, so all of these are refused.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value <= 0)
        throw std::invalid_argument("--speed takes a number above 0 or 'max', not '" + std::string(word) + "'");
    return value;
}

}  // namespace

Options ReadOptions(int argc, char* argv[])
{
    Options options;
    bool speedGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Single-dash words go to rest untouched; a bare "--" falls through to unknown option.
        if (i == 0 || !arg.starts_with("--")) {
            options.rest.emplace_back(arg);
            continue;
        }
        auto value = [&]() -> std::string {
            // An empty next argument counts as missing, so an empty FILE is refused rather than
            // taken.
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                throw std::invalid_argument(std::string(arg) + " needs " + (arg == "--speed" ? "X or max" : "a FILE"));
            return argv[++i];
        };
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--record") {
            options.record = value();
        } else if (arg == "--replace") {
            options.replace = true;
        } else if (arg == "--play") {
            options.play = value();
        } else if (arg == "--speed") {
            // A later --speed replaces an earlier one, just as a repeated --record or --play does.
            options.speed = Speed(value());
            speedGiven = true;
        } else {
            throw std::invalid_argument("unknown option '" + std::string(arg) + "'");
        }
    }
    // speedGiven is tracked on its own because options.speed holds no value both for "max" and
    // when --speed is absent; "--speed max" without --play must still be refused.
    if (speedGiven && options.play.empty())
        throw std::invalid_argument("--speed goes with --play");
    if (options.replace && options.record.empty())
        throw std::invalid_argument("--replace goes with --record");
    return options;
}

std::string HelpText()
{
    // The target count is spelled from the rules, so a count of twelve reads "hit all twelve
    // targets".
    return "usage: kavrel [--record FILE [--replace]] [--play FILE [--speed X|max]]\n"
           "       kavrel --help | --version\n"
           "\n" +
           std::string(texts::Title) + ", an arcade shooter: steer the launcher, hit all " +
           texts::CountInWords(rules::TargetCount) +
           " targets.\n"
           "\n"
           "  --record FILE   play as usual; FILE receives the game as a replay script\n"
           "                  that kavrel-replay and --play run again exactly; never\n"
           "                  one of the game's own files, nor a file that exists\n"
           "  --replace       with --record: the recording may replace FILE\n"
           "  --play FILE     watch FILE played in the game window; the game is yours\n"
           "                  once the script ends (closing the window ends it early)\n"
           "  --speed X|max   with --play: play X times as fast (default 1), or as fast\n"
           "                  as the machine can while painting every frame step\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n";
}
