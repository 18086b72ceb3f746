/*
 * Exercises scores::SaveScore against the score file, a run of 14-byte records, each a 10-byte
 * name then a little-endian score. Each case sets the file's bytes through the fixture, sets
 * module.Score and saves a name. It then compares the file with bytes built by Rec, Cat, TopTen
 * and Replaced. A successful save must raise no message box. Each failure tested (too many
 * records, refused permissions, a folder where the file should be, a lock held on the folder) must
 * raise exactly one box and leave the file's bytes, or its absence, unchanged. The last test
 * checks that the Windows-1252 conversion pair round-trips every byte.
 */
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScoresFixture.h"
#include "scores/HighScores.h"
#include "scores/ScoreFile.h"

using SaveScore = ScoresFixture;

TEST_F(SaveScore, EntersTheScoreInPlaceOfTheFirstOfTheTopTenItBeats)
{
    // A nullopt `before` makes the save create the file, which then holds the single new record.
    struct Case {
        const char* what;
        std::optional<Bytes> before;  // none: no file
        std::string name;
        std::int32_t score;
        Bytes after;
    };
    // Appended to one record, these six bytes make a 20-byte file whose tail the save keeps after
    // the record. A 5-byte file, too short for one record, is instead rewritten as just the new
    // record.
    const Bytes tail{'t', 'a', 'i', 'l', '!', '!'};
    // The ten records of TopTen followed by two lower ones. Only the first ten take part in the
    // comparison, and the last two are copied through untouched.
    const Bytes twelve = Cat({TopTen(), Rec("R11", 50), Rec("R12", 40)});
    // Worked numbers: 258 is 0x0102, so its record ends 02 01 00 00 after "ABC" and seven pad
    // spaces. TopTen runs from 1000 down to 100 in steps of 100. So 550 overwrites place 6 (500),
    // while 500 overwrites place 7 (400) because the equal entry keeps its place. A score of 100
    // equals the tenth and changes nothing. Names are cut to 10 bytes, and characters the code
    // page cannot hold are written as '?'.
    const Case cases[] = {
        {"no file, score 0", std::nullopt, "Ann", 0, Rec("Ann", 0)},
        {"no file, negative score", std::nullopt, "Ann", -7, Rec("Ann", -7)},
        {"record bytes",
         std::nullopt,
         "ABC",
         258,
         {0x41, 0x42, 0x43, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x02, 0x01, 0x00, 0x00}},
        {"one record, lower: nothing appended", Rec("Old", 100), "New", 50, Rec("Old", 100)},
        {"one record, higher", Rec("Old", 100), "New", 150, Rec("New", 150)},
        {"550 replaces 500, nothing moves down", TopTen(), "New", 550, Replaced(TopTen(), 6, Rec("New", 550))},
        {"a tie stays above", TopTen(), "New", 500, Replaced(TopTen(), 7, Rec("New", 500))},
        {"equal to the tenth", TopTen(), "New", 100, TopTen()},
        {"below all ten", TopTen(), "New", -1, TopTen()},
        {"records 11 and 12 are not compared", twelve, "New", 75, twelve},
        {"records 11 and 12 stay", twelve, "New", 2000, Replaced(twelve, 1, Rec("New", 2000))},
        {"scores compare signed", Rec("Neg", -1), "New", 5, Rec("New", 5)},
        {"20 bytes: the last 6 stay", Cat({Rec("Old", 100), tail}), "New", 150, Cat({Rec("New", 150), tail})},
        {"20 bytes, lower", Cat({Rec("Old", 100), tail}), "New", 50, Cat({Rec("Old", 100), tail})},
        {"5 bytes count as empty", Bytes{'a', 'b', 'c', 'd', 'e'}, "New", 10, Rec("New", 10)},
        {"empty file", Bytes{}, "New", -3, Rec("New", -3)},
        {"12-character name", std::nullopt, "Abcdefghijkl", 1, Rec("Abcdefghij", 1)},
        {"empty name", std::nullopt, "", 1, Rec("", 1)},
        {"Windows-1252 and others",
         std::nullopt,
         "Zo\u00eb\u20ac\u65e5\u672c",
         1,
         {0x5A, 0x6F, 0xEB, 0x80, 0x3F, 0x3F, 0x20, 0x20, 0x20, 0x20, 1, 0, 0, 0}},
        {"control characters",
         std::nullopt,
         "a\tb\x01",
         1,
         {0x61, 0x09, 0x62, 0x01, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 1, 0, 0, 0}},
        {"broken UTF-8",
         std::nullopt,
         "\xC3(\xE2\x82x",
         1,
         {0x3F, 0x28, 0x3F, 0x3F, 0x78, 0x20, 0x20, 0x20, 0x20, 0x20, 1, 0, 0, 0}},
    };
    // The file is removed at the top of each pass, so one case's result never becomes the next
    // case's input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ScorePath());
        if (c.before)
            WriteScores(*c.before);
        module.Score = c.score;
        scores::SaveScore(module, c.name);
        EXPECT_EQ(ReadScores(), c.after);
        // SaveScore also stores the full typed name, uncut, in module.PlayerName.
        EXPECT_EQ(module.PlayerName, c.name);
        EXPECT_TRUE(messageBoxes.empty());
    }
}

TEST_F(SaveScore, FailureShowsTheBoxAndLeavesTheTableAsItWas)
{
    // 32768 zero records, one more than the largest count TheLargestCountStillSaves accepts, so
    // the save must fail and leave these bytes as they are.
    const Bytes overflowing(32768 * 14, 0);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool asUser;
        std::optional<Bytes> after;  // none: no file
    };
    // The permission cases run as an ordinary user, because as root the 0444 file and the 0555
    // folder would not stop the write. The oversized case needs no switch.
    const Case cases[] = {
        {"more than 32767 records", [&] { WriteScores(overflowing); }, false, overflowing},
        {"read-only file", [&] { WriteScores(TopTen()), ::chmod(ScorePath().c_str(), 0444); }, true, TopTen()},
        {"read-only folder, no file", [&] { ::chmod(folder.c_str(), 0555); }, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the file, the folder's mode and the recorded boxes undoes the previous case's
        // chmod, which would otherwise block this case's arrange step.
        std::filesystem::remove_all(ScorePath());
        ::chmod(folder.c_str(), 0755);
        messageBoxes.clear();
        c.arrange();
        module.Score = 5000;
        {
            // The switch lasts only for the save. Its scope closes before the checks below.
            Unprivileged user;
            // `ok()` is false only when running as root and the switch was refused. Another user
            // already has ordinary permissions.
            if (c.asUser && !user.ok())
                GTEST_SKIP() << "cannot act as an ordinary user";
            scores::SaveScore(module, "Ann");
        }
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_EQ(messageBoxes[0].Prompt, "Sorry some error occured..");
        EXPECT_EQ(messageBoxes[0].Title, "Kavrel");
        EXPECT_EQ(messageBoxes[0].Icon, tk::MsgBoxIcon::Information);
        EXPECT_EQ(module.PlayerName, "Ann") << "the name is kept for the table";
        if (c.after)
            EXPECT_EQ(ReadScores(), *c.after);
        else
            EXPECT_FALSE(std::filesystem::exists(ScorePath()));
    }
}

TEST_F(SaveScore, AFolderNamedLikeTheFileIsAnErrorNotAFile)
{
    // A directory stands at the file's path. The save must report it with one box and must not
    // replace it.
    std::filesystem::create_directory(ScorePath());
    module.Score = 10;
    scores::SaveScore(module, "Ann");
    EXPECT_EQ(messageBoxes.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(ScorePath()));
}

TEST_F(SaveScore, TheLargestCountStillSaves)
{
    // 32767 zero records is the largest accepted count. A zero record scores 0, so 5 beats the
    // first and overwrites it while the size stays the same.
    WriteScores(Bytes(32767 * 14, 0));
    module.Score = 5;
    scores::SaveScore(module, "Ann");
    EXPECT_TRUE(messageBoxes.empty());
    const Bytes after = ReadScores();
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 14), Rec("Ann", 5));
    EXPECT_EQ(after.size(), 32767u * 14);
}

// A game that keeps the table locked far longer than a save takes is stuck:
// this one gives up with the box rather than hang or write beside it. The
// lock is on the table's folder, which a save never replaces.
TEST_F(SaveScore, AFileLockedByAnotherGameIsLeftAlone)
{
    WriteScores(TopTen());
    // The shared lock stays held through the whole SaveScore call and is released only afterwards.
    // A save that waited for it would therefore hang this test.
    const int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    module.Score = 5000;
    scores::SaveScore(module, "Ann");
    ::close(other);
    EXPECT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(ReadScores(), TopTen());
}

// Whatever byte a name field holds, the table shows a character that saves
// back as that same byte.
TEST(Windows1252, EveryByteReadsAndWritesBackAsItself)
{
    // Covers all 256 byte values, including 0x00 and the 0x80–0x9F block where Windows-1252
    // differs from Latin-1.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string text = scores::FromWindows1252(one);
        EXPECT_EQ(scores::ToWindows1252(text), one) << "byte " << byte;
    }
    // Spot-checks three bytes from the 0x80–0x9F block and one above it against their expected
    // UTF-8 text.
    EXPECT_EQ(scores::FromWindows1252("\x80\x92\x9F\xE9"), "\u20ac\u2019\u0178\u00e9");
}
