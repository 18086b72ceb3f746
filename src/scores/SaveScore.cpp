#include <algorithm>
#include <optional>

#include "common/Module1.h"
#include "common/Texts.h"
#include "scores/HighScores.h"
#include "scores/ScoreFile.h"
#include "scores/TableHome.h"
#include "toolkit/Application.h"

namespace {

// Only the first ten records are the table; any after them are never
// compared or replaced.
constexpr int TablePlaces = 10;

}  // namespace

// Enters Score under Name: it takes the place of the first of the top ten
// it strictly beats, and the entries below do not move down. An empty file
// takes it as its first record; otherwise the file never grows. While
// another game holds the table, the windows stay alive.
void scores::SaveScore(Module1& shared, const std::string& Name)
{
    // The name is kept for the table's highlight even if saving fails.
    shared.PlayerName = Name;
    try {
        tk::Application& app = shared.App();
        const scores::TableHome home = scores::FindTable(app.Path(), app.UserDataFolder());
        scores::PrepareForSave(home);
        scores::ScoreFile file(
            home.table, scores::ScoreFile::Access::ReadWrite,
            [&app](std::chrono::milliseconds time) { app.Wait(time); }, home.starter);
        const tk::Integer count = scores::RecordCount(file.Length());
        std::optional<tk::Integer> slot;
        if (count == 0)
            slot = 1;
        const int compared = std::min<int>(count.value(), TablePlaces);
        for (int i = 1; i <= compared && !slot; ++i) {
            if (shared.Score > file.Read(i).Score)
                slot = i;
        }
        if (slot)
            file.Write(*slot, {scores::FitName(shared.PlayerName), shared.Score});
        file.Close();
    } catch (const tk::RuntimeError&) {
        shared.App().MsgBox(std::string(scores::ErrorPrompt), tk::MsgBoxIcon::Information, std::string(texts::Title));
    }
}
