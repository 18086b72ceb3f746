#include "scores/FrmName.h"

#include "scores/FrmScores.h"
#include "scores/HighScores.h"
#include "toolkit/Application.h"

namespace design = FrmNameDesign;

FrmName::FrmName(tk::Application& app, Module1& module) : tk::Form(app, "FrmName"), module_(module)
{
    Caption(std::string(design::Caption));
    SetClientSize(design::ClientWidth, design::ClientHeight);
    BackColor(design::BackColor);
    Sizable = false;
    StartUpPosition = tk::StartUpPosition::CenterOwner;

    Add(Text1);
    tk::Place(Text1, design::Text1.Bounds);
    Text1.MaxLength(design::Text1.MaxLength);
    Text1.BackColor(design::Text1.BackColor);
    Text1.ForeColor(design::Text1.ForeColor);
    Text1.Font(design::Text1.Font.ToFont());
    Text1.TabIndex = design::Text1.TabIndex;

    Add(Command1);
    tk::Apply(Command1, design::Command1);
    Command1.Default = design::Command1Default;
    Command1.Click = [this] { Command1_Click(); };
}

// Saves, then shows the table in place of this window. The table's modal
// showing runs inside this handler, so the Save button that opened this
// window waits until the table is closed too. Whatever SaveScore met, the
// table follows: it has reported any failure itself.
void FrmName::Command1_Click()
{
    scores::SaveScore(module_, Text1.Text());
    App().Unload(*this);
    auto table = scores::ShowScores(module_);
    App().ShowModal(*table);
}
