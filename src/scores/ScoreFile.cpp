#include "scores/ScoreFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/RuntimeError.h"
#include "toolkit/Utf8.h"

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

std::size_t OffsetOf(tk::Integer recordNumber)
{
    return static_cast<std::size_t>(recordNumber.value() - 1) * RecordBytes;
}

int OpenIn(int folder, const std::string& name, int flags)
{
    // Opened without blocking so that a pipe or device under the file's name
    // is turned away instead of waiting for a writer.
    int fd;
    do {
        fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct WholeFile {
    std::vector<std::uint8_t> bytes;
    mode_t mode = 0;
};

// The whole of the plain file open as `fd`; a file larger than any table is
// not read at all.
WholeFile ReadWhole(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        RaiseFor(errno);
    if (!S_ISREG(info.st_mode))
        tk::Raise(tk::Err::PathFileAccessError);
    if (info.st_size > LargestTable)
        tk::Raise(tk::Err::Overflow);
    WholeFile file{std::vector<std::uint8_t>(static_cast<std::size_t>(info.st_size)), info.st_mode & 07777};
    std::vector<std::uint8_t>& bytes = file.bytes;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseFor(errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return file;
}

// The error number of a failure, 0 when all of `bytes` were written.
int WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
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

// A table reached through a symbolic link is replaced where it lies, so that
// the link still leads to it.
std::string WhereItLies(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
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

int ScoreFile::Descriptor::Release()
{
    const int released = fd;
    fd = -1;
    return released;
}

ScoreFile::ScoreFile(const std::string& path, Access access, const Wait& wait, const std::string& starter)
{
    const std::string table = WhereItLies(path);
    const std::size_t slash = table.rfind('/');
    if (slash == std::string::npos)
        tk::Raise(tk::Err::PathFileAccessError);
    const std::string folder = slash == 0 ? "/" : table.substr(0, slash);
    name_ = table.substr(slash + 1);
    folder_.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_.fd < 0)
        RaiseFor(errno);
    Lock(folder_.fd, access == Access::Read ? LOCK_SH : LOCK_EX, wait);

    // A table the player may not write is opened for writing all the same,
    // so that the save fails instead of putting a new file in its place.
    Descriptor file;
    file.fd = OpenIn(folder_.fd, name_, access == Access::Read ? O_RDONLY : O_RDWR);
    if (file.fd >= 0) {
        WholeFile whole = ReadWhole(file.fd);
        table_ = std::move(whole.bytes);
        mode_ = whole.mode;
        return;
    }
    if (errno != ENOENT || access == Access::Read)
        RaiseFor(errno);
    if (starter.empty())
        return;
    file.fd = ::open(starter.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0 && errno != ENOENT)
        RaiseFor(errno);
    if (file.fd >= 0)
        table_ = ReadWhole(file.fd).bytes;
}

std::int64_t ScoreFile::Length() const
{
    return static_cast<std::int64_t>(table_.size());
}

ScoreRecord ScoreFile::Read(tk::Integer recordNumber) const
{
    const std::size_t offset = OffsetOf(recordNumber);
    if (offset + RecordBytes > table_.size())
        tk::Raise(tk::Err::InputPastEndOfFile);
    RecordBytesArray bytes{};
    std::copy_n(table_.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
    return DecodeRecord(bytes);
}

void ScoreFile::Write(tk::Integer recordNumber, const ScoreRecord& record)
{
    const RecordBytesArray bytes = EncodeRecord(record);
    const std::size_t offset = OffsetOf(recordNumber);
    std::vector<std::uint8_t> table = table_;
    table.resize(std::max(table.size(), offset + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), table.begin() + static_cast<std::ptrdiff_t>(offset));
    Replace(table);
    table_ = std::move(table);
}

// The draft is on the disk before it takes the table's name, and the name is
// on the disk (the folder flushed) before the save is done: a machine that
// loses power at any point comes back with the old table or the new one.
void ScoreFile::Replace(const std::vector<std::uint8_t>& table)
{
    const std::string draft = name_ + std::string(DraftSuffix);
    // A draft left by a game stopped mid-save is nobody's now: this game
    // holds the lock.
    if (::unlinkat(folder_.fd, draft.c_str(), 0) != 0 && errno != ENOENT)
        RaiseFor(errno);
    Descriptor file;
    file.fd = OpenIn(folder_.fd, draft, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (file.fd < 0)
        RaiseFor(errno);
    int error = WriteAll(file.fd, table);
    if (error == 0 && mode_ && ::fchmod(file.fd, *mode_) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.fd) != 0)
        error = errno;
    if (::close(file.Release()) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0 && ::renameat(folder_.fd, draft.c_str(), folder_.fd, name_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folder_.fd, draft.c_str(), 0);
        RaiseFor(error);
    }
    if (::fsync(folder_.fd) != 0)
        RaiseFor(errno);
}

void ScoreFile::Close()
{
    if (::close(folder_.Release()) != 0 && errno != EINTR)
        RaiseFor(errno);
}

}  // namespace scores
