// The high-score file as any bytes at all, saved into and shown.
//
// Input: the score (4 bytes, little-endian), the length of the name (1 byte,
// taken modulo 17), the name's bytes, then everything else is score.dat.
//
// A save never shortens the file, changes at most the one record it writes,
// writes the new entry there and only in the place of the first of the top
// ten it beats (the first record of an empty file); the table then shows and
// marks that entry. A file of whole records up to the count's limit gives no
// message box.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "common/Module1.h"
#include "frontends/headless/face/HeadlessFace.h"
#include "scores/FrmScores.h"
#include "scores/HighScores.h"
#include "scores/ScoreFile.h"
#include "toolkit/Application.h"

namespace {

constexpr std::size_t HeaderBytes = 5;
constexpr std::size_t LongestName = 16;
constexpr std::int64_t MostRecords = 32767;
constexpr int TablePlaces = 10;

std::int32_t ScoreOf(const fuzz::Bytes& file, std::size_t record)
{
    scores::RecordBytesArray bytes{};
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(record * scores::RecordBytes), bytes.size(), bytes.begin());
    return scores::DecodeRecord(bytes).Score.value();
}

// The place (from 0) the save must take, if any.
std::optional<std::size_t> ExpectedPlace(const fuzz::Bytes& file, std::int32_t score)
{
    const std::size_t count = file.size() / scores::RecordBytes;
    if (count == 0)
        return 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, TablePlaces); ++i) {
        if (score > ScoreOf(file, i))
            return i;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < HeaderBytes)
        return 0;
    std::uint32_t rawScore = 0;
    std::memcpy(&rawScore, data, sizeof rawScore);
    const auto score = static_cast<std::int32_t>(rawScore);
    const std::size_t nameLength = data[4] % (LongestName + 1);
    if (size < HeaderBytes + nameLength)
        return 0;
    const std::string name(reinterpret_cast<const char*>(data + HeaderBytes), nameLength);
    const fuzz::Bytes before(data + HeaderBytes + nameLength, data + size);

    fuzz::ClearScratchFolder();
    const std::filesystem::path path = fuzz::ScratchFolder() / "score.dat";
    fuzz::WriteFile(path, before);

    tk::headless::HeadlessFace face(fuzz::ScratchFolder().string());
    tk::Application app(face);
    face.Attach(app);
    int boxes = 0;
    face.OnMessageBox = [&](const tk::MessageBoxRequest& box) {
        fuzz::Require(box.Prompt == scores::ErrorPrompt, "only the error box: " + box.Prompt);
        ++boxes;
    };
    Module1 module(app);
    module.Score = score;
    scores::SaveScore(module, name);

    const fuzz::Bytes after = fuzz::ReadFile(path);
    fuzz::Require(after.size() >= before.size(), "the save shortened the file");
    const bool countOverflows = static_cast<std::int64_t>(before.size() / scores::RecordBytes) > MostRecords;
    fuzz::Require(boxes == (countOverflows ? 1 : 0), "a box for a readable table, or none for an overflowing one");
    if (countOverflows) {
        fuzz::Require(after == before, "a failed save changed the file");
        return 0;
    }

    const std::optional<std::size_t> place = ExpectedPlace(before, score);
    fuzz::Bytes expected = before;
    if (place) {
        const std::size_t start = *place * scores::RecordBytes;
        expected.resize(std::max(expected.size(), start + scores::RecordBytes));
        const scores::RecordBytesArray record = scores::EncodeRecord({scores::FitName(name), score});
        std::copy(record.begin(), record.end(), expected.begin() + static_cast<std::ptrdiff_t>(start));
    }
    fuzz::Require(after == expected, "the save wrote outside its one record, or in the wrong place");

    const auto table = scores::ShowScores(module);
    fuzz::Require(boxes == 0, "the table of a file just saved could not be read");
    fuzz::Require(!place || module.EntryMarked, "the entry just saved is not marked");
    const std::size_t rows = std::min<std::size_t>(after.size() / scores::RecordBytes, TablePlaces);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string caption = table->Label2(static_cast<int>(i)).Caption();
        fuzz::Require(caption.starts_with(std::to_string(i + 1) + ".") &&
                          caption.ends_with(" -- " + std::to_string(ScoreOf(after, i))),
                      "row " + std::to_string(i + 1) + " reads '" + caption + "'");
    }
    return 0;
}
