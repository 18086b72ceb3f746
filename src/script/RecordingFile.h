#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace replay {

// A file of the game's own that no recording may go into, and what it is
// ("the game's high-score table").
struct OwnFile {
    std::string path;
    std::string what;
};

// A recording that cannot be opened; what() is the reason.
class RecordingRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The recording would go over a plain file that exists, which was not asked.
class RecordingExists : public RecordingRefused {
public:
    using RecordingRefused::RecordingRefused;
};

// The file a recording goes into, opened so that it destroys nothing: never
// one of the game's own files (the same file under any name: its path
// resolved, or its device and inode), and never an existing plain file
// unless `replace` is asked. A pipe, a terminal or a device is written as it
// is. Lines go out whole: a
// write that fails part-way is taken back from a plain file, so the file
// holds whole lines only. A file made for the recording that holds nothing
// when it is closed is removed.
class RecordingFile {
public:
    // Throws RecordingRefused with the reason.
    RecordingFile(const std::string& path, bool replace, const std::vector<OwnFile>& own);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // What the recording is written to; each flush writes what it holds,
    // failing (badbit, errno set) when it cannot be written whole.
    std::ostream& Stream() { return stream_; }

private:
    class Buffer;

    int fd_ = -1;
    // The path of the file made for the recording, empty when it existed.
    std::string made_;
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
};

}  // namespace replay
