/*
 * Helpers for the score tests. They build bytes in the 14-byte record layout and switch to the
 * nobody account for permission tests. They also supply the captions of an unfilled table and the
 * fixture itself. The fixture makes a temporary folder, attaches the headless face to the
 * application and records every message box. Its WriteScores and ReadScores touch score.dat
 * directly, so a test's input and expected output never pass through the code under test.
 */
#include "ScoresFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace {

// The "nobody" account.
constexpr uid_t NobodyId = 65534;

}  // namespace

// Casting to unsigned before shifting takes the two's-complement bytes, low byte first, so -7
// gives F9 FF FF FF. A name longer than 10 bytes is cut by the resize.
Bytes Rec(std::string_view name, std::int32_t score)
{
    Bytes bytes(name.begin(), name.end());
    bytes.resize(10, ' ');
    const auto value = static_cast<std::uint32_t>(score);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes TopTen()
{
    Bytes table;
    for (int place = 1; place <= 10; ++place) {
        // Place p scores 1100 - 100p: 1000 at place 1 down to 100 at place 10.
        const Bytes record = Rec("R" + std::to_string(place), 1100 - 100 * place);
        table.insert(table.end(), record.begin(), record.end());
    }
    return table;
}

Bytes Replaced(Bytes table, int number, const Bytes& record)
{
    // Record n starts at byte (n - 1) * 14. `number` must lie between 1 and the table's record
    // count.
    std::copy(record.begin(), record.end(), table.begin() + (number - 1) * 14);
    return table;
}

Unprivileged::Unprivileged()
{
    // Only root changes ids. For any other user, permissions already apply and ok() stays true.
    if (::geteuid() != 0)
        return;
    dropped_ = true;
    // The group is dropped first, while the effective user is still root and allowed to change it.
    ok_ = ::setegid(NobodyId) == 0 && ::seteuid(NobodyId) == 0;
}

Unprivileged::~Unprivileged()
{
    if (!dropped_)
        return;
    // The user is restored before the group, since only root may set the group back. A failure
    // aborts rather than let later tests run as nobody.
    if (::seteuid(0) != 0 || ::setegid(0) != 0)
        std::abort();
}

const std::vector<std::string> InitialCaptions{
    "1. None --- 0", "2 .None --- 0", "3 .None --- 0", "4. None --- 0", "5. None --- 0",
    "6. None --- 0", "7. None --- 0", "8. None --- 0", "9. None --- 0", "10. None --- 0",
};

// The player's data folder lies inside the test's own folder, never in the
// home of whoever runs the tests.
ScoresFixture::ScoresFixture() : folder(MakeTempFolder()), face(folder.string(), (folder / "player-data").string())
{
    // Open to everyone, so the tests that act as an ordinary user reach it.
    ::chmod(folder.c_str(), 0755);
    face.Attach(app);
    // Each box is stored instead of answered, so tests can count and inspect them afterwards.
    face.OnMessageBox = [this](const tk::MessageBoxRequest& box) { messageBoxes.push_back(box); };
}

// Restores the folder's mode before removing it, since a test may leave it read-only.
ScoresFixture::~ScoresFixture()
{
    ::chmod(folder.c_str(), 0755);
    std::filesystem::remove_all(folder);
}

void ScoresFixture::WriteScores(const Bytes& bytes) const
{
    std::ofstream out(ScorePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed or short write throws rather than leave a case with the
    // wrong input.
    if (!out)
        throw std::runtime_error("cannot write " + ScorePath().string());
}

Bytes ScoresFixture::ReadScores() const
{
    std::ifstream in(ScorePath(), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + ScorePath().string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScoresFixture::Captions(const FrmScores& window) const
{
    std::vector<std::string> captions;
    for (int k = 0; k < window.Label2.Count(); ++k)
        captions.push_back(window.Label2(k).Caption());
    return captions;
}

std::vector<int> ScoresFixture::WhiteRows(const FrmScores& window) const
{
    std::vector<int> rows;
    for (int k = 0; k < window.Label2.Count(); ++k) {
        if (window.Label2(k).ForeColor() == tk::RGB(255, 255, 255))
            rows.push_back(k);
    }
    return rows;
}
