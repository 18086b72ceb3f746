/*
 * Checks a --play script whole before it plays. A regular file is read through ScriptReader and
 * then rewound. A pipe or device is copied into an unlinked temporary file while it is read, and
 * that copy is what plays. Every failure becomes a ScriptError.
 */
#include "frontends/qt/app/CheckedScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

#include "script/ScriptReader.h"

namespace {

[[noreturn]] void Unreadable(int reason)
{
    throw replay::ScriptError(std::string("line 1: the script cannot be read (") + std::strerror(reason) + ")");
}

// Reads from one buffer and writes what it read to a stream.
class CopyingBuffer : public std::streambuf {
public:
    CopyingBuffer(std::streambuf& from, std::ostream& to) : from_(from), to_(to) {}

protected:
    int_type underflow() override
    {
        // Each refill writes the block to the copy before handing it to the reader, so the copy
        // holds exactly the bytes that were checked.
        const std::streamsize got = from_.sgetn(block_, sizeof block_);
        if (got <= 0)
            return traits_type::eof();
        to_.write(block_, got);
        setg(block_, block_, block_ + got);
        return traits_type::to_int_type(block_[0]);
    }

private:
    std::streambuf& from_;
    std::ostream& to_;
    char block_[65536];
};

// A file of our own for a copy of the script, gone once closed.
std::unique_ptr<std::ifstream> CopyOf(std::ifstream& script)
{
    const char* folder = std::getenv("TMPDIR");
    // TMPDIR is used only when it is an absolute path; otherwise the file goes in /tmp.
    std::string name = std::string(folder && folder[0] == '/' ? folder : "/tmp") + "/kavrel-script.XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw replay::ScriptError(std::string("the script cannot be copied (") + std::strerror(errno) + ")");
    ::close(fd);
    std::ofstream copy(name, std::ios::binary);
    // Both streams open before unlink removes the name, so the file lives on through them and is
    // gone once the returned stream closes.
    auto played = std::make_unique<std::ifstream>(name, std::ios::binary);
    ::unlink(name.c_str());
    CopyingBuffer copying(*script.rdbuf(), copy);
    std::istream checked(&copying);
    replay::ScriptReader reader(checked);
    while (reader.Next()) {
    }
    // A failed flush, or a reading stream that never opened, leaves no copy to play.
    if (!copy.flush() || !played->is_open())
        throw replay::ScriptError(std::string("the script cannot be copied (") + std::strerror(errno) + ")");
    return played;
}

}  // namespace

std::unique_ptr<std::istream> CheckedScript(const std::string& path)
{
    auto script = std::make_unique<std::ifstream>(path, std::ios::binary);
    struct stat info {};
    if (!script->is_open() || ::stat(path.c_str(), &info) != 0)
        Unreadable(errno);
    if (S_ISDIR(info.st_mode))
        Unreadable(EISDIR);
    if (!S_ISREG(info.st_mode))
        return CopyOf(*script);
    replay::ScriptReader reader(*script);
    while (reader.Next()) {
    }
    // Reading to the end set eof; it must be cleared before the seek back to the start can take
    // effect.
    script->clear();
    script->seekg(0);
    return script;
}
