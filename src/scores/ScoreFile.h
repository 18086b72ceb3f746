#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "toolkit/Numeric.h"

// The high-score file "score.dat": 14-byte records back to back, no header.
// Record n (from 1) starts at byte (n - 1) * 14 and holds a 10-byte name in
// Windows-1252, filled with spaces, then the score as a little-endian 32-bit
// signed integer.
namespace scores {

inline constexpr std::size_t NameBytes = 10;
inline constexpr std::size_t RecordBytes = 14;
inline constexpr std::string_view FileName = "score.dat";

// What the player is told when reading or writing the table fails.
inline constexpr std::string_view ErrorPrompt = "Sorry some error occured..";

using NameField = std::array<std::uint8_t, NameBytes>;
using RecordBytesArray = std::array<std::uint8_t, RecordBytes>;

struct ScoreRecord {
    NameField Name;
    tk::Long Score;

    // The name as text: the 10 characters, trailing spaces included.
    std::string NameText() const;
};

// UTF-8 text to Windows-1252: a character with no Windows-1252 byte, or a
// broken UTF-8 sequence, becomes "?". Each character gives one byte.
std::string ToWindows1252(std::string_view utf8);
// Windows-1252 bytes back to UTF-8. Every byte decodes; the five bytes
// Windows-1252 leaves unassigned come back as the control characters of the
// same number, as Windows itself reads them.
std::string FromWindows1252(std::string_view bytes);

// The name field of a record: the name cut to 10 bytes or filled with spaces.
NameField FitName(std::string_view utf8);

RecordBytesArray EncodeRecord(const ScoreRecord& record);
ScoreRecord DecodeRecord(const RecordBytesArray& bytes);

// The number of whole records in `length` bytes, held as a 16-bit count:
// more than 32767 records is run-time error 6 (Overflow).
tk::Integer RecordCount(std::int64_t length);

// The run-time error that stands for the system's error number `error`.
[[noreturn]] void RaiseFor(int error);

// The score file in the folder `folder`; error 75 when the folder is not
// known (empty), never a file of the root or the current folder.
std::string PathIn(const std::string& folder);

// The length of a closed file, in bytes: error 53 when it is missing, 75 when
// it is no plain file.
std::int64_t FileLength(const std::string& path);

// The largest table the game reads or writes: the most whole records a
// 16-bit count holds, and the bytes after them that no record reaches. A file
// any longer is damaged, error 6 (Overflow), like a count over its limit.
inline constexpr std::int64_t LargestTable = (std::int64_t{INT16_MAX} + 1) * RecordBytes - 1;

// The score file, read whole under the lock of its folder, which holds until
// Close or the end of the object's life. Every failure is a tk::RuntimeError:
// 53 file not found, 70 permission denied or locked by another game, 75 no
// plain file, 57 device I/O error, 61 disk full, 62 a record past the end, 6
// a file larger than any table.
//
// A save never writes into the table's file: it writes a whole new table
// beside it and gives it the table's name in one step (Write), so whoever
// reads, and whenever a game or the machine stops, the table is the old one
// or the new one. The lock is therefore on the folder, the one thing a save
// never replaces: a lock on the table's file would not hold the file that
// takes its place.
class ScoreFile {
public:
    enum class Access {
        // Read-only, sharing the lock with other readers.
        Read,
        // Read and write, locked against every other reader and writer. A
        // missing table is the table `starter` holds (empty when there is
        // none) until the first Write creates it.
        ReadWrite,
    };

    // Lets the given time pass while the lock is held by another game.
    using Wait = std::function<void(std::chrono::milliseconds)>;

    // Another game keeps the lock a few milliseconds at most, so one that
    // holds it this long is stuck: the wait ends in error 70.
    static constexpr std::chrono::milliseconds LockPatience{2000};
    static constexpr std::chrono::milliseconds LockRetry{10};

    // The new table's name while it is written, beside the table.
    static constexpr std::string_view DraftSuffix = ".new";

    ScoreFile(const std::string& path, Access access, const Wait& wait, const std::string& starter = {});
    ScoreFile(const ScoreFile&) = delete;
    ScoreFile& operator=(const ScoreFile&) = delete;

    // The length of the table, in bytes.
    std::int64_t Length() const;
    ScoreRecord Read(tk::Integer recordNumber) const;
    // Replaces the table with one that holds `record` as record
    // `recordNumber`, every other byte kept, and returns once the new table
    // is on the disk. A failure leaves the old table.
    void Write(tk::Integer recordNumber, const ScoreRecord& record);
    // Lets go of the lock, reporting a failure to do so.
    void Close();

private:
    void Replace(const std::vector<std::uint8_t>& table);
    // Closes the handle on every path out, a constructor that throws included.
    struct Descriptor {
        int fd = -1;
        ~Descriptor();
        int Release();
    };
    Descriptor folder_;
    std::string name_;
    std::vector<std::uint8_t> table_;
    // The mode of the table's file, given to the file that replaces it; none
    // while the table has no file.
    std::optional<mode_t> mode_;
};

}  // namespace scores
