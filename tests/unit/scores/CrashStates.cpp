/*
 * Works out which contents a file under one root folder may have after a power loss, by replaying
 * system-call lines that strace printed. Parse splits each line into a call name, its arguments
 * and its result. Disk::Apply turns each call into unflushed DataChange or NameChange entries on
 * the Nodes that Resolve finds. An fsync or fdatasync on a descriptor folds that Node's changes in
 * through Flush. Possible walks the tree from the root, trying every subset of each folder's name
 * changes and every choice for each write, and collects each reachable content, or nullopt where
 * no file is found. Nodes are held by shared_ptr, so a renamed or linked file stays one Node under
 * every name. Lines must be applied in trace order, because descriptors and write offsets carry
 * over from one line to the next.
 */
#include "CrashStates.h"

#include <fstream>
#include <stdexcept>

namespace crash {

namespace {

// Lists of changes longer than these are too many states to go through.
constexpr std::size_t MostFileChanges = 10;
// 14 name changes give 2^14 = 16384 name maps for a folder; 10 file changes give 3^10 = 59049 ways
// to combine them.
constexpr std::size_t MostNameChanges = 14;

// A change of a file's data not yet flushed: `data` written at `offset`, or
// with no data, the length set to `offset`.
struct DataChange {
    std::size_t offset = 0;
    std::optional<Bytes> data;
};

// A change of a folder's names not yet flushed: `removed` goes, `added`
// comes (to `node`); a rename does both at once.
struct NameChange {
    std::string removed;
    std::string added;
    // Null when only `removed` is set. It is shared with the Node the name pointed to, so that
    // file's own changes follow it to the new name.
    std::shared_ptr<Disk::Node> node;
};

// `c | 0x20` lowercases the letters A to F, so either case works: 'F' becomes 'f', which gives 15.
int Hex(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The bytes of `\xNN\xNN…`, as strace -xx prints every string and path.
std::string Unescape(std::string_view text)
{
    std::string bytes;
    // Needs four characters per byte and stops at the first group that is not `\xNN`. `\x2f\x61`
    // gives the two bytes 0x2f and 0x61.
    for (std::size_t i = 0; i + 3 < text.size() && text[i] == '\\' && text[i + 1] == 'x'; i += 4)
        bytes += static_cast<char>(Hex(text[i + 2]) * 16 + Hex(text[i + 3]));
    return bytes;
}

// The path a descriptor argument is shown with: `3<\x2f…>` or
// `AT_FDCWD<\x2f…>`.
std::string PathOf(std::string_view arg)
{
    // Empty when there is no `<…>` part, as for a bare number. The substr drops both the `<` and
    // the final `>`.
    const std::size_t open = arg.find('<');
    if (open == std::string_view::npos || arg.back() != '>')
        return {};
    return Unescape(arg.substr(open + 1, arg.size() - open - 2));
}

long NumberOf(std::string_view arg)
{
    // Takes the number before any `<path>`, so `3<\x2f…>` gives 3. std::stol throws on text that
    // does not start with a number, and Apply's catch turns that into a false result.
    return std::stol(std::string(arg.substr(0, arg.find('<'))));
}

std::string StringOf(std::string_view arg)
{
    // Empty unless the argument is quoted. The two quotes are dropped before unescaping.
    if (arg.size() < 2 || arg.front() != '"')
        return {};
    return Unescape(arg.substr(1, arg.size() - 2));
}

struct Call {
    std::string name;
    std::vector<std::string> args;
    std::string result;
};

std::optional<Call> Parse(const std::string& line)
{
    const std::size_t open = line.find('(');
    // rfind takes the last `) = `, so `result` is everything after it.
    const std::size_t close = line.rfind(") = ");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    Call call{line.substr(0, open), {}, line.substr(close + 4)};
    const std::string args = line.substr(open + 1, close - open - 1);
    // Arguments are split at each `, `. An empty list still yields one empty argument, because
    // `<=` lets the loop run once when `args` is empty.
    for (std::size_t start = 0; start <= args.size();) {
        const std::size_t comma = args.find(", ", start);
        call.args.push_back(args.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    return call;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    // An absolute `name` ignores `folder`. lexically_normal folds `.` and `..` without asking the
    // disk, so `/a/b` with `../c` gives `/a/c`.
    if (!name.empty() && name.front() == '/')
        return std::filesystem::path(name).lexically_normal().string();
    return (std::filesystem::path(folder) / name).lexically_normal().string();
}

std::string FolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

}  // namespace

// `data` and `names` are what the disk holds. The change lists hold what happened since, in call
// order, and Now and NamesNow replay all of them to give what the program sees.
struct Disk::Node {
    bool folder = false;
    Bytes data;
    std::vector<DataChange> dataChanges;
    std::map<std::string, std::shared_ptr<Node>> names;
    std::vector<NameChange> nameChanges;

    Bytes Now() const
    {
        Bytes bytes = data;
        for (const DataChange& change : dataChanges)
            Apply(bytes, change, true);
        return bytes;
    }

    std::map<std::string, std::shared_ptr<Node>> NamesNow() const
    {
        auto now = names;
        for (const NameChange& change : nameChanges)
            Apply(now, change);
        return now;
    }

    // Folds in both the data changes and the name changes, so one flush serves a file or a folder
    // alike.
    void Flush()
    {
        data = Now();
        dataChanges.clear();
        names = NamesNow();
        nameChanges.clear();
    }

    // With no data the change sets the length, cutting the bytes or padding them with zeros up to
    // `offset`. A write first grows the length to cover itself. When `withData` is false, only
    // that growth remains. For a 5-byte file and 3 bytes at offset 4, the size becomes 7, byte 4
    // keeps its old value and bytes 5 and 6 are zeros.
    static void Apply(Bytes& bytes, const DataChange& change, bool withData)
    {
        if (!change.data) {
            bytes.resize(change.offset);
            return;
        }
        bytes.resize(std::max(bytes.size(), change.offset + change.data->size()));
        if (withData)
            std::copy(change.data->begin(), change.data->end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(change.offset));
    }

    // Removing before adding lets a rename within one folder move the Node from `removed` to
    // `added` in one step. Adding over a name already there replaces its Node.
    static void Apply(std::map<std::string, std::shared_ptr<Node>>& names, const NameChange& change)
    {
        if (!change.removed.empty())
            names.erase(change.removed);
        if (!change.added.empty())
            names[change.added] = change.node;
    }

    // Each change kept, lost, or (a write) kept as its length only.
    std::set<Bytes> PossibleData() const
    {
        if (dataChanges.size() > MostFileChanges)
            throw std::runtime_error("too many unflushed writes to list");
        std::set<Bytes> out;
        // There are 3^n ways, each a base-3 number whose digit i decides change i: 0 lost, 1 kept,
        // 2 length only. With two changes, way 5 is 12 in base 3, so change 0 is length only and
        // change 1 is kept.
        std::size_t ways = 1;
        for (std::size_t i = 0; i < dataChanges.size(); ++i)
            ways *= 3;
        for (std::size_t way = 0; way < ways; ++way) {
            Bytes bytes = data;
            std::size_t rest = way;
            for (const DataChange& change : dataChanges) {
                const std::size_t choice = rest % 3;
                rest /= 3;
                if (choice != 0)
                    Apply(bytes, change, choice == 1);
            }
            // The set folds ways that end in the same bytes.
            out.insert(bytes);
        }
        return out;
    }

    // Each change of names kept or lost.
    std::vector<std::map<std::string, std::shared_ptr<Node>>> PossibleNames() const
    {
        if (nameChanges.size() > MostNameChanges)
            throw std::runtime_error("too many unflushed changes of names to list");
        std::vector<std::map<std::string, std::shared_ptr<Node>>> out;
        // Bit i of `kept` says whether change i stays, and kept changes are applied in call order.
        // Unlike PossibleData, maps that come out equal are all kept.
        for (std::size_t kept = 0; kept < (std::size_t{1} << nameChanges.size()); ++kept) {
            auto now = names;
            for (std::size_t i = 0; i < nameChanges.size(); ++i) {
                if (kept & (std::size_t{1} << i))
                    Apply(now, nameChanges[i]);
            }
            out.push_back(std::move(now));
        }
        return out;
    }
};

namespace {

// Builds the starting tree from the real disk with nothing left unflushed. is_directory follows
// symlinks.
std::shared_ptr<Disk::Node> Scan(const std::filesystem::path& path)
{
    auto node = std::make_shared<Disk::Node>();
    if (std::filesystem::is_directory(path)) {
        node->folder = true;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            node->names[entry.path().filename().string()] = Scan(entry.path());
    } else {
        std::ifstream in(path, std::ios::binary);
        node->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return node;
}

// Tries every possible name map at each folder along `parts`. A name missing from one map adds
// nullopt; a file that is reached adds each of its PossibleData. A folder with 3 name changes
// gives 8 branches at its level.
void Walk(const std::shared_ptr<Disk::Node>& node, const std::vector<std::string>& parts, std::size_t at,
          std::set<std::optional<Bytes>>& out)
{
    if (at == parts.size()) {
        for (const Bytes& bytes : node->PossibleData())
            out.insert(bytes);
        return;
    }
    for (const auto& names : node->PossibleNames()) {
        const auto found = names.find(parts[at]);
        if (found == names.end())
            out.insert(std::nullopt);
        else
            Walk(found->second, parts, at + 1, out);
    }
}

}  // namespace

// canonical resolves the root, so Apply's prefix checks compare it against the absolute paths that
// -y shows.
Disk::Disk(std::filesystem::path root) : root_(std::filesystem::canonical(root)), top_(Scan(root_)) {}

Disk::~Disk() = default;

// Follows the program's current view through NamesNow, not the disk's. The root itself gives `.`,
// which is skipped. A path outside the root starts with `..`, which no scanned folder holds, so it
// gives null.
std::shared_ptr<Disk::Node> Disk::Resolve(const std::string& absolute) const
{
    std::shared_ptr<Node> node = top_;
    for (const auto& part : std::filesystem::path(absolute).lexically_relative(root_)) {
        if (part == ".")
            continue;
        const auto names = node->NamesNow();
        const auto found = names.find(part.string());
        if (found == names.end())
            return nullptr;
        node = found->second;
    }
    return node;
}

std::shared_ptr<Disk::Node> Disk::ParentOf(const std::string& absolute, std::string& name) const
{
    name = NameOf(absolute);
    return Resolve(FolderOf(absolute));
}

bool Disk::Apply(const std::string& line, std::string& why)
{
    const std::optional<Call> call = Parse(line);
    // Lines that do not parse, calls that failed with -1 and results shown as `?` change nothing.
    if (!call || call->result.starts_with("-1") || call->result.starts_with("?"))
        return true;
    const std::string rootText = root_.string();
    // Matches the root itself or a path beneath it followed by `/`, so a sibling folder whose name
    // starts with the root's name is not under it.
    const auto under = [&](const std::string& path) { return path == rootText || path.starts_with(rootText + "/"); };
    // Null for a descriptor that no open under the root recorded.
    const auto node = [&](std::size_t arg) -> std::shared_ptr<Node> {
        const auto found = open_.find(NumberOf(call->args.at(arg)));
        return found == open_.end() ? nullptr : found->second;
    };
    // The path of a (folder, name) pair of arguments, or of a path argument.
    const auto pathAt = [&](std::size_t folderArg, std::size_t nameArg) {
        // Equal indices mean a plain path call: the path is taken relative to the current
        // directory of the process that runs the model.
        const std::string folder = folderArg == nameArg ? std::filesystem::current_path().string()
                                                        : PathOf(call->args.at(folderArg));
        return Joined(folder, StringOf(call->args.at(nameArg)));
    };
    const auto addName = [&](const std::string& path, const std::shared_ptr<Node>& added) {
        std::string name;
        const auto parent = ParentOf(path, name);
        if (!parent)
            throw std::runtime_error("no folder for " + path);
        parent->nameChanges.push_back({{}, name, added});
    };
    const auto removeName = [&](const std::string& path) {
        std::string name;
        // A name whose folder is unknown is dropped without a word, whereas addName throws.
        if (const auto parent = ParentOf(path, name))
            parent->nameChanges.push_back({name, {}, nullptr});
    };
    const std::string& name = call->name;
    try {
        if (name == "openat" || name == "open") {
            const bool at = name == "openat";
            // The path comes from the result `fd<path>`, not from the argument.
            const std::string path = PathOf(call->result);
            if (!under(path))
                return true;
            const std::string& flags = call->args.at(at ? 2 : 1);
            auto opened = Resolve(path);
            // A file the model lacks may appear only through O_CREAT. The new Node joins its
            // folder as an unflushed name change, so the file itself may be lost.
            if (!opened) {
                if (flags.find("O_CREAT") == std::string::npos)
                    throw std::runtime_error("opened a file the model lacks: " + path);
                opened = std::make_shared<Node>();
                addName(path, opened);
            }
            if (flags.find("O_TRUNC") != std::string::npos)
                opened->dataChanges.push_back({0, std::nullopt});
            // A reused descriptor number replaces its earlier Node, and its offset starts again at
            // 0.
            open_[NumberOf(call->result)] = opened;
            offsets_[NumberOf(call->result)] = 0;
            return true;
        }
        if (name == "close") {
            // Closing flushes nothing. The offset entry stays until the number is opened again.
            open_.erase(NumberOf(call->args.at(0)));
            return true;
        }
        if (name == "write" || name == "pwrite64" || name == "ftruncate" || name == "fallocate" || name == "fsync" ||
            name == "fdatasync") {
            const auto target = node(0);
            if (!target || !under(PathOf(call->args.at(0))))
                return true;
            const long fd = NumberOf(call->args.at(0));
            if (name == "fsync" || name == "fdatasync") {
                // Flushes whatever Node the descriptor names, so an fsync on a folder descriptor
                // makes its names durable.
                target->Flush();
            } else if (name == "ftruncate") {
                target->dataChanges.push_back({std::stoul(call->args.at(1)), std::nullopt});
            } else if (name == "fallocate") {
                // Without KEEP_SIZE the file may grow to offset plus length. For a 100-byte file,
                // offset 50 and length 100 record a length of 150; a smaller end records nothing.
                if (call->args.at(1).find("KEEP_SIZE") == std::string::npos) {
                    const std::size_t end = std::stoul(call->args.at(2)) + std::stoul(call->args.at(3));
                    if (end > target->Now().size())
                        target->dataChanges.push_back({end, std::nullopt});
                }
            } else {
                Bytes data;
                for (char c : StringOf(call->args.at(1)))
                    data.push_back(static_cast<std::uint8_t>(c));
                // Keeps only as many bytes as the call returned: 10 bytes shown and 4 returned
                // keeps the first 4.
                data.resize(std::stoul(call->result));
                // write uses and advances the tracked offset; pwrite64 takes its offset from its
                // fourth argument and moves nothing.
                const std::size_t offset = name == "write" ? offsets_[fd] : std::stoul(call->args.at(3));
                if (name == "write")
                    offsets_[fd] += data.size();
                target->dataChanges.push_back({offset, std::move(data)});
            }
            return true;
        }
        if (name == "rename" || name == "renameat" || name == "renameat2" || name == "link" || name == "linkat") {
            // The at-variants hold the (folder, name) pairs at arguments 0 and 1 and at 2 and 3;
            // any later flags are not read.
            const bool at = name != "rename" && name != "link";
            const std::string from = at ? pathAt(0, 1) : pathAt(0, 0);
            const std::string to = at ? pathAt(2, 3) : pathAt(1, 1);
            // Skipped only when both ends lie outside the root.
            if (!under(from) && !under(to))
                return true;
            const auto moved = Resolve(from);
            if (!moved)
                throw std::runtime_error("moved a file the model lacks: " + from);
            const bool rename = name.starts_with("rename");
            std::string fromName, toName;
            const auto fromFolder = ParentOf(from, fromName);
            const auto toFolder = ParentOf(to, toName);
            // A rename within one folder is a single NameChange, kept or lost whole. Across
            // folders, or for a link, the new name and the removal are separate changes, so the
            // file may show under both names or under neither.
            if (rename && fromFolder == toFolder) {
                toFolder->nameChanges.push_back({fromName, toName, moved});
            } else {
                addName(to, moved);
                if (rename)
                    removeName(from);
            }
            return true;
        }
        if (name == "unlink" || name == "unlinkat" || name == "mkdir" || name == "mkdirat") {
            const bool at = name.ends_with("at");
            const std::string path = at ? pathAt(0, 1) : pathAt(0, 0);
            if (!under(path))
                return true;
            if (name.starts_with("unlink")) {
                removeName(path);
            } else {
                auto made = std::make_shared<Node>();
                made->folder = true;
                addName(path, made);
            }
            return true;
        }
    } catch (const std::exception& error) {
        // Any throw, from a parse or from a file the model lacks, becomes a false result with the
        // line as context.
        why = line + ": " + error.what();
        return false;
    }
    // A call not matched above that names a path under the root, through a descriptor or a quoted
    // string, is one the model cannot follow.
    for (const std::string& arg : call->args) {
        if (under(PathOf(arg)) || under(StringOf(arg))) {
            why = "a call the model does not know: " + line;
            return false;
        }
    }
    return true;
}

// Every part of `path` must be a real child name, since Walk does not skip `.`.
std::set<std::optional<Bytes>> Disk::Possible(const std::filesystem::path& path) const
{
    std::vector<std::string> parts;
    for (const auto& part : path)
        parts.push_back(part.string());
    std::set<std::optional<Bytes>> out;
    Walk(top_, parts, 0, out);
    return out;
}

std::string Readable(const std::string& line)
{
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "\\x") == 0 && i + 3 < line.size()) {
            const char c = static_cast<char>(Hex(line[i + 2]) * 16 + Hex(line[i + 3]));
            // Only escapes that decode to 0x20 through 0x7E become their character; all others
            // stay as `\xNN`.
            if (c >= 0x20 && c < 0x7F) {
                text += c;
                i += 3;
                continue;
            }
        }
        text += line[i];
    }
    return text;
}

// Returns the lines in file order, which Apply relies on. A file that cannot be opened gives no
// lines.
std::vector<std::string> ReadTrace(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace crash
