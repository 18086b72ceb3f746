#include "script/RecordingFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace replay {

namespace {

// The path with every link and `..` resolved; for a file not there yet, its
// folder resolved and its name as given.
std::string Resolved(const std::string& path)
{
    auto resolve = [](const std::string& name) -> std::string {
        char* full = ::realpath(name.c_str(), nullptr);
        if (!full)
            return {};
        std::string resolved(full);
        std::free(full);
        return resolved;
    };
    if (std::string whole = resolve(path); !whole.empty())
        return whole;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string folderResolved = resolve(folder);
    if (folderResolved.empty())
        return path;
    return (folderResolved == "/" ? "" : folderResolved) + "/" +
           path.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return Resolved(a) == Resolved(b) || (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
                                          first.st_dev == second.st_dev && first.st_ino == second.st_ino);
}

}  // namespace

// Holds what is put until a flush, then writes it whole or, for a plain
// file, not at all.
class RecordingFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, bool plain) : fd_(fd), plain_(plain) {}

    // How many bytes have gone out whole.
    off_t Written() const { return written_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending_ += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override
    {
        for (std::size_t done = 0; done < pending_.size();) {
            const ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                const int reason = put < 0 ? errno : EIO;
                // What got out of a cut line is taken back.
                if (plain_ && done > 0 && ::ftruncate(fd_, written_) == 0)
                    ::lseek(fd_, written_, SEEK_SET);
                pending_.clear();
                errno = reason;
                return -1;
            }
            done += static_cast<std::size_t>(put);
        }
        written_ += static_cast<off_t>(pending_.size());
        pending_.clear();
        return 0;
    }

private:
    int fd_;
    bool plain_;
    off_t written_ = 0;
    std::string pending_;
};

RecordingFile::RecordingFile(const std::string& path, bool replace, const std::vector<OwnFile>& own) : stream_(nullptr)
{
    for (const OwnFile& file : own) {
        if (SameFile(path, file.path))
            throw RecordingRefused("a recording never goes over " + file.what);
    }
    constexpr int Flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    fd_ = ::open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666);
    if (fd_ >= 0)
        made_ = path;
    if (fd_ < 0 && errno == EEXIST) {
        struct stat info {};
        const bool plain = ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
        if (plain && !replace)
            throw RecordingExists("already exists");
        fd_ = ::open(path.c_str(), Flags | (plain ? O_TRUNC : 0));
    }
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        const int reason = errno;
        if (fd_ >= 0)
            ::close(fd_);
        throw RecordingRefused(std::string("cannot write the recording (") + std::strerror(reason) + ")");
    }
    buffer_ = std::make_unique<Buffer>(fd_, S_ISREG(info.st_mode));
    stream_.rdbuf(buffer_.get());
}

// A file made for a recording that never got a line (the game could not
// start) is taken away again, so trying once more finds no file in the way.
RecordingFile::~RecordingFile()
{
    stream_.flush();
    struct stat made {};
    struct stat named {};
    if (!made_.empty() && buffer_->Written() == 0 && ::fstat(fd_, &made) == 0 && ::stat(made_.c_str(), &named) == 0 &&
        made.st_dev == named.st_dev && made.st_ino == named.st_ino)
        ::unlink(made_.c_str());
    ::close(fd_);
}

}  // namespace replay
