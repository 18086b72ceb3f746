// Saves whose system calls fail, or whose game is killed, at the worst
// moment, with the faults injected by strace into a game that only saves:
// the table keeps exactly the bytes it had (no file when it had none), and
// never shows a record of zeros. And the same saves traced to the disk: a
// machine losing power at any moment finds the old table or the new one.
// Skipped, with the reason, where strace is missing or may not trace.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CrashStates.h"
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
    };
    const Bytes fiveBytes{'a', 'b', 'c', 'd', 'e'};
    const Case cases[] = {
        {"no file, the write fails", std::nullopt, {"pwrite64:error=EIO:when=1"}, {1, 0}},
        {"no file, the flush to the disk fails", std::nullopt, {"fsync:error=EIO:when=1"}, {1, 0}},
        {"no file, killed while writing", std::nullopt, {"pwrite64:signal=SIGKILL:when=1"}, {-1, SIGKILL}},
        {"no file, no room", std::nullopt, {"pwrite64:error=ENOSPC:when=1"}, {1, 0}},
        {"no file, killed before the new table takes the name",
         std::nullopt,
         {"renameat:signal=SIGKILL:when=1", "rename:signal=SIGKILL:when=1"},
         {-1, SIGKILL}},
        {"a 5-byte file, the write fails", fiveBytes, {"pwrite64:error=EIO:when=1"}, {1, 0}},
        {"a 5-byte file, the flush to the disk fails", fiveBytes, {"fsync:error=EIO:when=1"}, {1, 0}},
        {"a 5-byte file, killed while writing", fiveBytes, {"pwrite64:signal=SIGKILL:when=1"}, {-1, SIGKILL}},
        {"the top ten, place 6 fails to flush", TopTen(), {"fsync:error=EIO:when=1"}, {1, 0}},
        {"the top ten, the new table cannot take the name",
         TopTen(),
         {"renameat:error=EIO:when=1", "rename:error=EIO:when=1"},
         {1, 0}},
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
        EXPECT_EQ(FileBytes(path), c.before) << "the table changed";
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

namespace {

std::string Describe(const std::optional<Bytes>& table)
{
    if (!table)
        return "no file";
    std::ostringstream out;
    out << table->size() << " bytes:";
    for (std::uint8_t byte : *table)
        out << ' ' << std::hex << int(byte);
    return out.str();
}

}  // namespace

// Every state the disk may be in after each system call of a save, worked
// out from the calls strace recorded (crash::Disk), reads as the old table or
// the new one, and once the save is done (the table shown), the new one.
TEST(PowerLoss, EveryMomentOfASaveLeavesTheOldTableOrTheNew)
{
    if (const auto reason = NoInjection())
        GTEST_SKIP() << reason->c_str();
    struct Case {
        const char* what;
        std::optional<Bytes> before;
        Bytes after;
        // A player's first save into a table of their own, started from the
        // starter table `before` beside a program they may not write: the
        // table and its folders are new.
        bool playersOwn = false;
    };
    const Bytes starter = Cat({Rec("None", 0), Rec("None", 0)});
    const Case cases[] = {
        {"no table yet", std::nullopt, Rec("Ann", 550)},
        {"a 5-byte file", Bytes{'a', 'b', 'c', 'd', 'e'}, Rec("Ann", 550)},
        {"the top ten, place 6", TopTen(), Replaced(TopTen(), 6, Rec("Ann", 550))},
        {"a player's first save", starter, Replaced(starter, 1, Rec("Ann", 550)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = MakeTempFolder();
        const std::filesystem::path program = folder / "program";
        const std::filesystem::path home = folder / "home";
        std::filesystem::create_directory(program);
        std::filesystem::create_directory(home);
        if (c.before) {
            std::ofstream out(program / "score.dat", std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.before->data()), static_cast<std::streamsize>(c.before->size()));
        }
        std::vector<std::string> player;
        if (c.playersOwn) {
            // Open to the ordinary user the save runs as when the tests run
            // as root.
            std::filesystem::permissions(folder, std::filesystem::perms::all);
            std::filesystem::permissions(home, std::filesystem::perms::all);
            std::filesystem::permissions(program,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
            std::filesystem::permissions(program / "score.dat", std::filesystem::perms::all);
            player = {"-E", "XDG_DATA_HOME=" + (home / "data").string()};
            if (::geteuid() == 0)
                player.insert(player.end(), {"-u", "nobody"});
        }
        const std::filesystem::path table = c.playersOwn ? "home/data/kavrel/score.dat" : "program/score.dat";
        crash::Disk disk(folder);
        const std::filesystem::path traceFolder = MakeTempFolder();
        std::filesystem::permissions(traceFolder, std::filesystem::perms::all);
        const std::filesystem::path trace = traceFolder / "save.trace";
        std::vector<std::string> command{
            "strace",
            "-qq",
            "-y",
            "-xx",
            "-s",
            "1000000",
            "-o",
            trace.string(),
            "-e",
            "trace=open,openat,creat,write,pwrite64,writev,pwritev,pwritev2,ftruncate,truncate,fallocate,fsync,"
            "fdatasync,sync_file_range,rename,renameat,renameat2,link,linkat,unlink,unlinkat,rmdir,mkdir,mkdirat,"
            "symlink,symlinkat,close"};
        command.insert(command.end(), player.begin(), player.end());
        command.insert(command.end(), {KAVREL_SAVE_SCORE, program.string(), "Ann", "550"});
        const Ending ending = RunCommand(command);
        ASSERT_EQ(ending.status, 0);
        ASSERT_EQ(FileBytes(folder / table), c.after);
        const std::optional<Bytes> before = c.playersOwn ? std::nullopt : c.before;

        const std::set<std::optional<Bytes>> oldOrNew{before, c.after};
        std::set<std::optional<Bytes>> possible = disk.Possible(table);
        for (const std::string& line : crash::ReadTrace(trace)) {
            std::string why;
            ASSERT_TRUE(disk.Apply(line, why)) << crash::Readable(why);
            possible = disk.Possible(table);
            for (const std::optional<Bytes>& table : possible) {
                ASSERT_TRUE(oldOrNew.contains(table))
                    << "power lost after " << crash::Readable(line) << " may leave " << Describe(table);
            }
        }
        EXPECT_EQ(possible, std::set<std::optional<Bytes>>{c.after})
            << "power lost once the save is done may leave the old table";
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(traceFolder);
    }
}
