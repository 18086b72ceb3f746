// Saves whose system calls fail, or whose game is killed, at the worst
// moment, with the faults injected by strace into a game that only saves:
// the file keeps exactly the bytes it had, and never shows a record of
// zeros. Skipped, with the reason, where strace is missing or may not trace.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ScoresFixture.h"
#include "support/TempFolder.h"

namespace {

// What a run ended with: its exit status, or the signal that ended it.
struct Ending {
    int status = -1;
    int signal = 0;
};

Ending RunCommand(const std::vector<std::string>& command)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // LeakSanitizer cannot trace a process that strace traces already.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return {};
    if (WIFSIGNALED(status))
        return {-1, WTERMSIG(status)};
    return {WEXITSTATUS(status), 0};
}

// Why faults cannot be injected here, or nothing when they can.
std::optional<std::string> NoInjection()
{
    const Ending probe =
        RunCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=getpid:error=EIO", "true"});
    if (probe.status == 127)
        return "strace is not installed";
    if (probe.status != 0)
        return "strace cannot trace here (no ptrace allowed?)";
    return std::nullopt;
}

std::optional<Bytes> FileBytes(const std::filesystem::path& path)
{
    if (!std::filesystem::is_regular_file(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(InjectedFaults, AFailedOrKilledSaveLeavesTheFileAsItWas)
{
    if (const auto reason = NoInjection())
        GTEST_SKIP() << reason->c_str();
    struct Case {
        const char* what;
        std::optional<Bytes> before;
        // strace's -e inject= rules.
        std::vector<std::string> faults;
        // The save's exit status (1: the error box), or the signal that
        // ended it.
        Ending ending;
        // The file afterwards, when it is not the file before.
        std::optional<Bytes> after;
    };
    const Bytes fiveBytes{'a', 'b', 'c', 'd', 'e'};
    const Case cases[] = {
        {"no file, the write fails", std::nullopt, {"pwrite64:error=EIO:when=1"}, {1, 0}, Bytes{}},
        {"no file, the flush to the disk fails", std::nullopt, {"fsync:error=EIO:when=1"}, {1, 0}, Bytes{}},
        {"no file, killed between the room and the record",
         std::nullopt,
         {"pwrite64:signal=SIGKILL:when=1"},
         {-1, SIGKILL},
         Bytes{}},
        {"no file, no room on a disk without fallocate",
         std::nullopt,
         {"fallocate:error=EOPNOTSUPP", "pwrite64:error=ENOSPC:when=1"},
         {1, 0},
         Bytes{}},
        {"a 5-byte file, the write fails", fiveBytes, {"pwrite64:error=EIO:when=1"}, {1, 0}, std::nullopt},
        {"a 5-byte file, the flush to the disk fails", fiveBytes, {"fsync:error=EIO:when=1"}, {1, 0}, std::nullopt},
        {"a 5-byte file, killed between the room and the record",
         fiveBytes,
         {"pwrite64:signal=SIGKILL:when=1"},
         {-1, SIGKILL},
         std::nullopt},
        {"the top ten, place 6 fails to flush", TopTen(), {"fsync:error=EIO:when=1"}, {1, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = MakeTempFolder();
        const std::filesystem::path path = folder / "score.dat";
        if (c.before) {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.before->data()), static_cast<std::streamsize>(c.before->size()));
        }
        std::vector<std::string> command{"strace", "-f", "-qq", "-o", "/dev/null"};
        for (const std::string& fault : c.faults)
            command.insert(command.end(), {"-e", "inject=" + fault});
        command.insert(command.end(), {KAVREL_SAVE_SCORE, folder.string(), "Ann", "550"});
        const Ending ending = RunCommand(command);
        EXPECT_EQ(ending.status, c.ending.status);
        EXPECT_EQ(ending.signal, c.ending.signal);
        EXPECT_EQ(FileBytes(path), c.after ? c.after : c.before) << "the file changed";
        std::filesystem::remove_all(folder);
    }
}

// The same game without faults writes its record: the faults above are what
// kept it out.
TEST(InjectedFaults, WithoutAFaultTheSaveWritesItsRecord)
{
    if (const auto reason = NoInjection())
        GTEST_SKIP() << reason->c_str();
    const std::filesystem::path folder = MakeTempFolder();
    const Ending ending =
        RunCommand({"strace", "-f", "-qq", "-o", "/dev/null", KAVREL_SAVE_SCORE, folder.string(), "Ann", "550"});
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(FileBytes(folder / "score.dat"), Rec("Ann", 550));
    std::filesystem::remove_all(folder);
}
