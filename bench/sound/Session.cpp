/*
 * Shared by the sound players: it turns the options into a schedule of requests, paces that
 * schedule with a wait the caller supplies, and reports each step as one line on standard output.
 * PlayAll fixes the order of calls: it waits for each request, plays it, reports it, then waits
 * out the tail and reports peak memory. SayReady goes first and reports the mapped libraries and
 * the resident size. Each line is flushed as soon as it is written, so a reader on the pipe sees
 * it right away.
 */
#include "Session.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <stdexcept>

namespace bench::sound {

namespace {

// Shared libraries mapped into this process now, from /proc/self/maps.
std::set<std::string> MappedLibraries()
{
    // The path starts at the first slash of a maps line. The set keeps one entry per library,
    // because a library is mapped in several segments, and ".so" found anywhere after the slash
    // also matches versioned names such as "libx.so.2".
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash));
    }
    return libraries;
}

// A line of /proc/self/status in kB, e.g. "VmRSS:".
long StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Testing rfind at position 0 checks for the key as a prefix. stol skips the spaces after
        // the key and stops at " kB"; if the key is never found, the result is -1.
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

}  // namespace

std::int64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 3 s and 5 ns give 3000000005.
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::vector<Request> Options::Requests() const
{
    std::vector<Request> requests;
    for (int shot = 0; shot < shots; ++shot) {
        // With the defaults, shot 0 fires at 0 s, and shot 1 fires at 0.8 s and hits at 0.95 s.
        // Forty shots make 40 firings and 20 hits, all in time order as long as hitAfter is less
        // than pace.
        requests.push_back({Firing, shot * pace});
        if (hits && shot % 2 == 1)
            requests.push_back({Hit, shot * pace + hitAfter});
    }
    return requests;
}

Options ParseOptions(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--no-hits") {
            options.hits = false;
            continue;
        }
        // Every option except --no-hits takes the next argument as its value, and i skips past
        // that value.
        if (i + 1 >= argc)
            throw std::invalid_argument(name + " needs a value");
        const std::string value = argv[++i];
        if (name == "--fire")
            options.files[Firing] = value;
        else if (name == "--hit")
            options.files[Hit] = value;
        else if (name == "--pace")
            options.pace = std::stod(value);
        else if (name == "--shots")
            options.shots = std::stoi(value);
        else if (name == "--tail")
            options.tail = std::stod(value);
        else
            throw std::invalid_argument("unknown option " + name);
    }
    if (options.files[Firing].empty() || options.files[Hit].empty())
        throw std::invalid_argument("both --fire and --hit are needed");
    return options;
}

void SayReady()
{
    // The time is taken before the libraries are listed, so the cost of listing them is not
    // counted in the ready time.
    const std::int64_t now = Now();
    for (const std::string& library : MappedLibraries())
        std::printf("library %s\n", library.c_str());
    std::printf("ready %lld %ld\n", static_cast<long long>(now), StatusKb("VmRSS:"));
    std::fflush(stdout);
}

void SayRequest(int effect, std::int64_t at, std::int64_t callNs)
{
    std::printf("request %d %lld %lld\n", effect, static_cast<long long>(at), static_cast<long long>(callNs));
    std::fflush(stdout);
}

void SayEnd()
{
    std::printf("end %ld\n", StatusKb("VmHWM:"));
    std::fflush(stdout);
}

void PlayAll(const Options& options, const std::function<void(int effect)>& play,
             const std::function<void(std::int64_t until)>& wait)
{
    const std::int64_t start = Now();
    for (const Request& request : options.Requests()) {
        // Each wait is measured from the start of the session, not from the previous request, so a
        // late request does not push back the ones after it.
        wait(start + std::int64_t(request.at * 1e9));
        const std::int64_t asked = Now();
        play(request.effect);
        SayRequest(request.effect, asked, Now() - asked);
    }
    // The tail is counted from now, after the last request.
    wait(Now() + std::int64_t(options.tail * 1e9));
    SayEnd();
}

}  // namespace bench::sound
