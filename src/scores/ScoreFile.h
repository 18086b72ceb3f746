#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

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

// One open handle on the score file, closed when it goes out of scope. Every
// failure is a tk::RuntimeError: 53 file not found, 70 permission denied or
// locked by another game, 75 no plain file, 57 device I/O error, 61 disk
// full, 62 a record past the end (the file shrank under us).
class ScoreFile {
public:
    enum class Access {
        // Read-only, sharing the lock with other readers.
        Read,
        // Read and write, created empty when missing and never truncated,
        // locked against every other reader and writer.
        ReadWrite,
    };

    // Lets the given time pass while the lock is held by another game.
    using Wait = std::function<void(std::chrono::milliseconds)>;

    // Another game keeps the lock a few milliseconds at most, so one that
    // holds it this long is stuck: the wait ends in error 70.
    static constexpr std::chrono::milliseconds LockPatience{2000};
    static constexpr std::chrono::milliseconds LockRetry{10};

    ScoreFile(const std::string& path, Access access, const Wait& wait);
    ScoreFile(const ScoreFile&) = delete;
    ScoreFile& operator=(const ScoreFile&) = delete;

    // The length of the open file, in bytes.
    std::int64_t Length() const;
    ScoreRecord Read(tk::Integer recordNumber) const;
    // Writes the one record in place and flushes it to the disk. A write that
    // fails puts the bytes it replaced back and cuts the file back to its
    // old length, so the file never shows a part of a record, nor the room
    // for one without it.
    void Write(tk::Integer recordNumber, const ScoreRecord& record);
    // Closes the handle, reporting a failure to do so.
    void Close();

private:
    void ReserveSpace(off_t offset, off_t length);
    // Writes all of `bytes` at `offset`; the error number of a failure, 0 on
    // success.
    int WriteAt(off_t offset, const std::uint8_t* bytes, std::size_t length);
    // Closes the handle on every path out, a constructor that throws included.
    struct Descriptor {
        int fd = -1;
        ~Descriptor();
    };
    Descriptor handle_;
};

}  // namespace scores
