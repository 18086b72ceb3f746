#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a machine that loses power may find on its disk, worked out from the
// system calls a program made (as `strace -f -y -xx` prints them) under one
// folder. The model keeps only what the system promises: a file's data is on
// the disk once the file is flushed (fsync), a name in a folder once the
// folder is flushed. Until then each write may have reached the disk, or not,
// or only the file's new length without its data (zeros), and each change of
// a folder's names (a new file, a rename, a removal) may have been kept or
// lost, each on its own. A rename is kept whole or not at all.
namespace crash {

using Bytes = std::vector<std::uint8_t>;

class Disk {
public:
    // Starts from what lies under `root` now, all of it on the disk.
    explicit Disk(std::filesystem::path root);
    ~Disk();
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    // Applies one line of the trace; calls outside the root, failed ones and
    // reads change nothing. False for a call on the root that the model does
    // not know, with the reason in `why`.
    bool Apply(const std::string& line, std::string& why);

    // Every content the file at `path` (relative to the root) may have after
    // a power loss now; none for no file. Error when the states are too many
    // to list.
    std::set<std::optional<Bytes>> Possible(const std::filesystem::path& path) const;

    // A file or folder, as on the disk and as the program sees it now.
    struct Node;

private:
    std::shared_ptr<Node> Resolve(const std::string& absolute) const;
    std::shared_ptr<Node> ParentOf(const std::string& absolute, std::string& name) const;

    std::filesystem::path root_;
    std::shared_ptr<Node> top_;
    // Open descriptors under the root: which node each is.
    std::map<long, std::shared_ptr<Node>> open_;
    std::map<long, std::size_t> offsets_;
};

// A trace line with the bytes strace escaped shown as text where they are
// printable.
std::string Readable(const std::string& line);

// The lines of a trace file.
std::vector<std::string> ReadTrace(const std::filesystem::path& path);

}  // namespace crash
