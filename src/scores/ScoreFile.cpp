#include "scores/ScoreFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/RuntimeError.h"
#include "toolkit/Utf8.h"
#include "toolkit/compat/FileSpace.h"

namespace scores {

namespace {

// The characters of Windows-1252 bytes 0x80 to 0x9F. The five bytes the code
// page leaves unassigned stand for the control character of the same number.
constexpr std::array<char32_t, 32> HighBytes{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < HighBytes.size(); ++i) {
        if (HighBytes[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

[[noreturn]] void RaiseFor(int error)
{
    switch (error) {
    case ENOENT: tk::Raise(tk::Err::FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EWOULDBLOCK: tk::Raise(tk::Err::PermissionDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: tk::Raise(tk::Err::DiskFull);
    case EIO: tk::Raise(tk::Err::DeviceIOError);
    default: tk::Raise(tk::Err::PathFileAccessError);
    }
}

namespace {

// The lock is tried without blocking, and the wait between tries is the
// caller's, so that the windows stay alive while another game saves.
void Lock(int fd, int operation, const ScoreFile::Wait& wait)
{
    const auto deadline = std::chrono::steady_clock::now() + ScoreFile::LockPatience;
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            RaiseFor(errno);
        if (std::chrono::steady_clock::now() >= deadline)
            tk::Raise(tk::Err::PermissionDenied);
        wait(ScoreFile::LockRetry);
    }
}

off_t OffsetOf(tk::Integer recordNumber)
{
    return static_cast<off_t>(recordNumber.value() - 1) * static_cast<off_t>(RecordBytes);
}

}  // namespace

std::string ScoreRecord::NameText() const
{
    return FromWindows1252(std::string_view(reinterpret_cast<const char*>(Name.data()), Name.size()));
}

std::string ToWindows1252(std::string_view utf8)
{
    std::string bytes;
    for (std::size_t pos = 0; pos < utf8.size();)
        bytes += ByteOf(tk::NextCodePoint(utf8, pos));
    return bytes;
}

std::string FromWindows1252(std::string_view bytes)
{
    std::string utf8;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        tk::AppendUtf8(utf8, byte >= 0x80 && byte < 0xA0 ? HighBytes[byte - 0x80] : byte);
    }
    return utf8;
}

NameField FitName(std::string_view utf8)
{
    NameField field;
    field.fill(' ');
    const std::string bytes = ToWindows1252(utf8);
    for (std::size_t i = 0; i < field.size() && i < bytes.size(); ++i)
        field[i] = static_cast<std::uint8_t>(bytes[i]);
    return field;
}

RecordBytesArray EncodeRecord(const ScoreRecord& record)
{
    RecordBytesArray bytes{};
    std::copy(record.Name.begin(), record.Name.end(), bytes.begin());
    const auto score = static_cast<std::uint32_t>(record.Score.value());
    for (std::size_t i = 0; i < 4; ++i)
        bytes[NameBytes + i] = static_cast<std::uint8_t>(score >> (8 * i));
    return bytes;
}

ScoreRecord DecodeRecord(const RecordBytesArray& bytes)
{
    ScoreRecord record{};
    std::copy(bytes.begin(), bytes.begin() + NameBytes, record.Name.begin());
    std::uint32_t score = 0;
    for (std::size_t i = 0; i < 4; ++i)
        score |= static_cast<std::uint32_t>(bytes[NameBytes + i]) << (8 * i);
    record.Score = static_cast<std::int32_t>(score);
    return record;
}

tk::Integer RecordCount(std::int64_t length)
{
    return tk::Integer(length / static_cast<std::int64_t>(RecordBytes));
}

std::string PathIn(const std::string& folder)
{
    if (folder.empty())
        tk::Raise(tk::Err::PathFileAccessError);
    return folder + "/" + std::string(FileName);
}

std::int64_t FileLength(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        RaiseFor(errno);
    if (!S_ISREG(info.st_mode))
        tk::Raise(tk::Err::PathFileAccessError);
    return info.st_size;
}

ScoreFile::Descriptor::~Descriptor()
{
    if (fd >= 0)
        ::close(fd);
}

ScoreFile::ScoreFile(const std::string& path, Access access, const Wait& wait)
{
    // Opened without blocking so that a pipe or device under the file's name
    // is turned away instead of waiting for a writer.
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR | O_CREAT) | O_CLOEXEC | O_NONBLOCK;
    do {
        handle_.fd = ::open(path.c_str(), flags, 0666);
    } while (handle_.fd < 0 && errno == EINTR);
    if (handle_.fd < 0)
        RaiseFor(errno);

    struct stat info {};
    if (::fstat(handle_.fd, &info) != 0)
        RaiseFor(errno);
    if (!S_ISREG(info.st_mode))
        tk::Raise(tk::Err::PathFileAccessError);
    if (::fcntl(handle_.fd, F_SETFL, ::fcntl(handle_.fd, F_GETFL) & ~O_NONBLOCK) != 0)
        RaiseFor(errno);

    Lock(handle_.fd, access == Access::Read ? LOCK_SH : LOCK_EX, wait);
}

std::int64_t ScoreFile::Length() const
{
    struct stat info {};
    if (::fstat(handle_.fd, &info) != 0)
        RaiseFor(errno);
    return info.st_size;
}

ScoreRecord ScoreFile::Read(tk::Integer recordNumber) const
{
    RecordBytesArray bytes{};
    const off_t offset = OffsetOf(recordNumber);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(handle_.fd, bytes.data() + done, bytes.size() - done,
                                    offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseFor(errno);
        if (got == 0)
            tk::Raise(tk::Err::InputPastEndOfFile);
        done += static_cast<std::size_t>(got);
    }
    return DecodeRecord(bytes);
}

void ScoreFile::Write(tk::Integer recordNumber, const ScoreRecord& record)
{
    const RecordBytesArray bytes = EncodeRecord(record);
    const off_t offset = OffsetOf(recordNumber);
    const off_t oldLength = static_cast<off_t>(Length());
    // What the record covers of the file as it is: put back on a failure.
    RecordBytesArray old{};
    const std::size_t covered =
        static_cast<std::size_t>(std::clamp<off_t>(oldLength - offset, 0, static_cast<off_t>(old.size())));
    for (std::size_t done = 0; done < covered;) {
        const ssize_t got = ::pread(handle_.fd, old.data() + done, covered - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            RaiseFor(got < 0 ? errno : EIO);
        done += static_cast<std::size_t>(got);
    }
    ReserveSpace(offset, static_cast<off_t>(bytes.size()));
    int error = WriteAt(offset, bytes.data(), bytes.size());
    if (error == 0 && ::fsync(handle_.fd) != 0)
        error = errno;
    if (error != 0) {
        WriteAt(offset, old.data(), covered);
        while (::ftruncate(handle_.fd, oldLength) != 0 && errno == EINTR) {
        }
        RaiseFor(error);
    }
}

int ScoreFile::WriteAt(off_t offset, const std::uint8_t* bytes, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t put = ::pwrite(handle_.fd, bytes + done, length - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        if (put == 0)
            return EIO;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

// A record that lengthens the file gets its disk space first, so that a full
// disk stops the save before a single byte of it is written. The room is
// taken past the file's end without lengthening it: until the record itself
// is written, nobody (nor a game killed right here) sees a longer file.
void ScoreFile::ReserveSpace(off_t offset, off_t length)
{
    if (offset + length <= static_cast<off_t>(Length()))
        return;
    // Filesystems without the room reserved ahead leave the check to the
    // write itself.
    const int error = tk::ReserveFileSpace(handle_.fd, offset, length);
    if (error != 0 && error != EOPNOTSUPP)
        RaiseFor(error);
}

void ScoreFile::Close()
{
    const int fd = handle_.fd;
    handle_.fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        RaiseFor(errno);
}

}  // namespace scores
