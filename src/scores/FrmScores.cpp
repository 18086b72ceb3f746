/*
 * Builds the high-score window from its design values: caption, size, colour, a fixed border and a
 * place centred on its owner. Each control is then added and given its design, and the marker's
 * picture is loaded from an embedded file. OK unloads the window through the application.
 */
#include "scores/FrmScores.h"

#include "common/EmbeddedFiles.h"
#include "toolkit/Application.h"

namespace design = FrmScoresDesign;

FrmScores::FrmScores(tk::Application& app) : tk::Form(app, "FrmScores")
{
    Caption(std::string(design::Caption));
    SetClientSize(design::ClientWidth, design::ClientHeight);
    BackColor(design::BackColor);
    Sizable = false;
    StartUpPosition = tk::StartUpPosition::CenterOwner;

    Add(Label1);
    tk::Apply(Label1, design::Label1);
    // Label2 holds ten rows and design::Label2 ten designs, so each index k from 0 to 9 has a
    // design.
    for (int k = 0; k < Label2.Count(); ++k) {
        Add(Label2(k));
        tk::Apply(Label2(k), design::Label2[static_cast<std::size_t>(k)]);
    }

    Add(Image1);
    tk::Place(Image1, design::Image1);
    Image1.Picture(tk::Picture::Load(kavrel::EmbeddedFile(design::MarkerFile)));

    Add(Command1);
    tk::Apply(Command1, design::Command1);
    Command1.Click = [this] { Command1_Click(); };
}

void FrmScores::Command1_Click()
{
    App().Unload(*this);
}
