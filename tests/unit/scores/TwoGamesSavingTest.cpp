// Two games saving into one score file at the same time. Each save reads the
// table, chooses its place and writes there; unless the file lock keeps the
// other game out for all of that, both may choose the same place and the
// later write puts a lower score over the higher one the other game just
// entered, or a record is torn between two writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ScoresFixture.h"
#include "scores/ScoreFile.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

constexpr int SavesEach = 300;

// Every name tells its score, so a record torn between two saves shows.
std::string NameFor(char game, std::int32_t score)
{
    return game + std::to_string(score);
}

struct Table {
    bool readable = false;
    Bytes bytes;
};

// The table as a reader sees it, under the lock readers share (on the
// table's folder).
Table ReadLocked(const std::filesystem::path& path)
{
    Table table;
    const int lock = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int fd = lock >= 0 && ::flock(lock, LOCK_SH) == 0 ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd >= 0) {
        std::uint8_t buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            table.bytes.insert(table.bytes.end(), buffer, buffer + got);
        table.readable = got == 0;
    }
    ::close(fd);
    ::close(lock);
    return table;
}

std::int32_t ScoreAt(const Bytes& bytes, std::size_t place)
{
    scores::RecordBytesArray raw{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(place * scores::RecordBytes), raw.size(), raw.begin());
    return scores::DecodeRecord(raw).Score.value();
}

// Ten whole records, best first, each one name and score of a single save.
void ExpectTableRules(const Bytes& bytes)
{
    ASSERT_EQ(bytes.size(), 10 * scores::RecordBytes);
    std::int64_t above = INT64_MAX;
    for (std::size_t place = 0; place < 10; ++place) {
        scores::RecordBytesArray raw{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(place * scores::RecordBytes), raw.size(), raw.begin());
        const scores::ScoreRecord record = scores::DecodeRecord(raw);
        std::string name = record.NameText();
        name.erase(name.find_last_not_of(' ') + 1);
        ASSERT_FALSE(name.empty()) << "place " << place + 1;
        EXPECT_EQ(name, NameFor(name[0], record.Score.value())) << "place " << place + 1 << " is torn";
        EXPECT_LE(record.Score.value(), above) << "place " << place + 1 << " is above a lower score";
        above = record.Score.value();
    }
}

pid_t StartGame(const std::filesystem::path& folder, char game, const std::vector<std::int32_t>& scores)
{
    std::vector<std::string> args{KAVREL_SAVE_SCORE, folder.string()};
    for (std::int32_t score : scores) {
        args.push_back(NameFor(game, score));
        args.push_back(std::to_string(score));
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, KAVREL_SAVE_SCORE, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Whether process `pid` has `path` open.
bool HasOpen(pid_t pid, const std::filesystem::path& path)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == path)
            return true;
    }
    return false;
}

void WriteTable(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(TwoGamesSaving, TheTableStaysWholeAndInOrder)
{
    const std::filesystem::path folder = MakeTempFolder();
    const std::filesystem::path path = folder / "score.dat";
    // A full table of low scores, so that nearly every save replaces a place.
    Bytes seeded;
    for (int place = 1; place <= 10; ++place) {
        const Bytes record = Rec(NameFor('S', 110 - 10 * place), 110 - 10 * place);
        seeded.insert(seeded.end(), record.begin(), record.end());
    }
    WriteTable(path, seeded);

    // Each game's scores keep rising, game A's even and game B's odd, so
    // that nearly every save goes for the first place, where the other game
    // is saving too.
    std::vector<std::int32_t> even, odd;
    for (std::int32_t score = 1000; score < 1000 + 2 * SavesEach; score += 2) {
        even.push_back(score);
        odd.push_back(score + 1);
    }
    const pid_t a = StartGame(folder, 'A', even);
    const pid_t b = StartGame(folder, 'B', odd);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);

    // Read the table over and over while they save, until both are done or
    // a rule breaks.
    int statusA = 0, statusB = 0;
    bool doneA = false, doneB = false;
    int reads = 0;
    Bytes last = seeded;
    while (!(doneA && doneB) && !HasFailure()) {
        const Table table = ReadLocked(path);
        EXPECT_TRUE(table.readable);
        ExpectTableRules(table.bytes);
        for (std::size_t place = 0; place < 10 && !HasFailure(); ++place) {
            EXPECT_GE(ScoreAt(table.bytes, place), ScoreAt(last, place))
                << "place " << place + 1 << " went down: a save was lost";
        }
        last = table.bytes;
        ++reads;
        doneA = doneA || ::waitpid(a, &statusA, WNOHANG) == a;
        doneB = doneB || ::waitpid(b, &statusB, WNOHANG) == b;
        // A reader that took the lock back at once would hold it nearly all
        // the time, and the games, which try for it every LockRetry, could
        // miss it for longer than their patience on a busy machine: no game
        // ever reads like that.
        std::this_thread::sleep_for(scores::ScoreFile::LockRetry);
    }
    if (!doneA)
        ::waitpid(a, &statusA, 0);
    if (!doneB)
        ::waitpid(b, &statusB, 0);
    EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << "game A met the error box";
    EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << "game B met the error box";

    const Table final = ReadLocked(path);
    ExpectTableRules(final.bytes);
    EXPECT_EQ(ScoreAt(final.bytes, 0), 1000 + 2 * SavesEach - 1) << "the best score of all is first";
    RecordProperty("reads while saving", reads);
    std::filesystem::remove_all(folder);
}

// Game A is in the middle of its save, holding the table: game B's save waits
// for it, then chooses its place in the table as A left it.
TEST(TwoGamesSaving, ASaveChoosesItsPlaceOnlyOnceTheOtherSaveIsDone)
{
    const std::filesystem::path folder = MakeTempFolder();
    const std::filesystem::path path = folder / "score.dat";
    Bytes table;
    for (int place = 1; place <= 10; ++place) {
        const Bytes record = Rec(NameFor('S', 600 - 100 * place), 600 - 100 * place);
        table.insert(table.end(), record.begin(), record.end());
    }
    WriteTable(path, table);

    // A holds the table the way every save does.
    scores::ScoreFile gameA(path.string(), scores::ScoreFile::Access::ReadWrite,
                            [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); });
    // B's 350 would take place 3 (300) of the table as it is now.
    const pid_t gameB = StartGame(folder, 'B', {350});
    ASSERT_GT(gameB, 0);
    int status = 0;
    bool exited = false;
    // B waits for the lock with the table's folder open.
    for (int wait = 0; wait < 500 && !HasOpen(gameB, std::filesystem::canonical(folder)); ++wait) {
        if ((exited = ::waitpid(gameB, &status, WNOHANG) == gameB))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Time enough for B to read and write, were it not held off.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(exited) << "B saved while A held the file";

    // A enters 360 in place 3, then lets go.
    gameA.Write(3, {scores::FitName(NameFor('A', 360)), 360});
    gameA.Close();
    const Bytes a = Rec(NameFor('A', 360), 360);
    if (!exited)
        ::waitpid(gameB, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "B met the error box";

    std::ifstream in(path, std::ios::binary);
    const Bytes after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, Replaced(Replaced(table, 3, a), 4, Rec(NameFor('B', 350), 350)))
        << "B's 350 goes below A's 360, in place of the 200";
    std::filesystem::remove_all(folder);
}
