#include <algorithm>

#include "common/Module1.h"
#include "common/Texts.h"
#include "scores/FrmScores.h"
#include "scores/HighScores.h"
#include "scores/ScoreFile.h"
#include "scores/TableHome.h"
#include "toolkit/Application.h"

// A fresh high-score window with a row for each of the file's first ten
// records. Rows no record reaches keep their design captions. A row holding
// the player's name and score turns white and brings the marker beside it;
// the marker shows only once some row did. On a failure the rows filled so
// far stay, and the marker keeps its place and its design visibility.
std::unique_ptr<FrmScores> scores::ShowScores(Module1& shared)
{
    auto window = std::make_unique<FrmScores>(shared.App());
    shared.App().Load(*window);
    try {
        tk::Application& app = shared.App();
        const std::string path = scores::FileToShow(scores::FindTable(app.Path(), app.UserDataFolder()));
        // The length is taken before the open, so a missing file fails here
        // instead of being created.
        const std::int64_t length = scores::FileLength(path);
        scores::ScoreFile file(path, scores::ScoreFile::Access::Read,
                               [&app](std::chrono::milliseconds time) { app.Wait(time); });
        const tk::Integer count = scores::RecordCount(length);
        const scores::NameField player = scores::FitName(shared.PlayerName);
        const int shown = std::min(count.value(), static_cast<std::int16_t>(window->Label2.Count()));
        for (int i = 1; i <= shown; ++i) {
            const scores::ScoreRecord record = file.Read(i);
            tk::Label& row = window->Label2(i - 1);
            row.Caption(std::to_string(i) + "." + record.NameText() + " -- " + tk::Str(record.Score));
            if (record.Name == player && record.Score == shared.Score) {
                window->Image1.Top(row.Top());
                row.ForeColor(FrmScoresDesign::Highlight);
                shared.EntryMarked = true;
            }
        }
        window->Image1.Visible(shared.EntryMarked);
        file.Close();
    } catch (const tk::RuntimeError&) {
        shared.App().MsgBox(std::string(scores::ErrorPrompt), tk::MsgBoxIcon::Information, std::string(texts::Title));
    }
    return window;
}
