/*
 * Builds the game window from the frmGameDesign tables and keeps the state its handlers start
 * from. The constructor builds the whole design, so every control, sprite and menu exists before
 * Form_Load runs. Form_Load then resets the game and seats and centres the launcher. FixLines
 * keeps the launcher on the bottom edge whenever its picture or the window changes. Unloading the
 * window ends the application.
 */
#include "game/frmGame.h"

#include "common/EmbeddedFiles.h"
#include "toolkit/Application.h"
#include "toolkit/Design.h"

namespace design = frmGameDesign;

namespace {

// Decodes an embedded file as a picture, for the window's icon and mouse pointer.
tk::Picture EmbeddedPicture(std::string_view file)
{
    return tk::Picture::Load(kavrel::EmbeddedFile(file));
}

// Copies an embedded file's bytes into a Blob, the form in which a sprite's property bag carries
// its pictures.
tk::Blob EmbeddedBlob(std::string_view file)
{
    auto bytes = kavrel::EmbeddedFile(file);
    return tk::Blob{{bytes.begin(), bytes.end()}};
}

// Copies one menu item's name, caption, check mark and shortcut from its design. The Click handler
// is wired by the caller.
void Apply(tk::MenuItem& item, const design::MenuItemDesign& itemDesign)
{
    item.Name = std::string(itemDesign.Name);
    item.Caption = std::string(itemDesign.Caption);
    item.Checked = itemDesign.Checked;
    item.Shortcut = std::string(itemDesign.Shortcut);
}

}  // namespace

frmGame::frmGame(tk::Application& app, Module1& module) : tk::Form(app, "frmGame"), module_(module)
{
    BuildDesign();
}

void frmGame::BuildDesign()
{
    Caption(std::string(design::Caption));
    SetClientSize(design::ClientWidth, design::ClientHeight);
    BackColor(design::BackColor);
    Icon(EmbeddedPicture(design::IconFile));
    MouseIcon(EmbeddedPicture(design::PointerFile));
    // The custom pointer shows the MouseIcon set just above. GameUp puts back the default pointer
    // when the game ends.
    MousePointer(tk::MousePointer::Custom);
    // With KeyPreview on, the window's own key handlers see the arrows and Enter.
    KeyPreview = true;

    Add(Launcher);
    tk::Place(Launcher, design::Launcher);
    // AutoSize makes the launcher take its picture's size, and FixLines seats it by that height.
    Launcher.AutoSize = true;
    Launcher.Border(false);
    Launcher.TabIndex = design::LauncherTabIndex;

    Add(Timer2);
    Timer2.Interval(design::Timer2Interval);
    Timer2.Enabled(design::Timer2Enabled);
    Timer2.Tick = [this] { Timer2_Timer(); };

    Add(Frame1);
    tk::Place(Frame1, design::Frame1);
    Frame1.Caption(std::string(design::Frame1Caption));
    Frame1.BackColor(design::Black);
    Frame1.Border(false);
    Frame1.Visible(false);
    Frame1.TabIndex = design::Frame1TabIndex;
    // The three stage-panel buttons go inside Frame1 and take their design in one loop. Their
    // Click handlers are wired after it.
    for (auto [button, buttonDesign] :
         {std::pair{&CmdSave, &design::CmdSave}, std::pair{&CmdReplay, &design::CmdReplay},
          std::pair{&CmdExit, &design::CmdExit}}) {
        Frame1.Add(*button);
        tk::Apply(*button, *buttonDesign);
    }
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdReplay.Click = [this] { CmdReplay_Click(); };
    CmdExit.Click = [this] { CmdExit_Click(); };
    // Labels 1 and 0 belong to the stage panel, while label 2 is added to the window itself
    // further down.
    Frame1.Add(Lblstage(1));
    tk::Apply(Lblstage(1), design::Lblstage[1]);
    Frame1.Add(Lblstage(0));
    tk::Apply(Lblstage(0), design::Lblstage[0]);
    Frame1.Add(Shape1);
    tk::Place(Shape1, design::Shape1);
    Shape1.BorderWidth(design::Shape1BorderWidth);
    Shape1.BorderColor(design::Shape1BorderColor);
    Shape1.BackColor(design::Shape1BackColor);

    Add(Timer1);
    Timer1.Interval(design::Timer1Interval);
    Timer1.Enabled(design::Timer1Enabled);
    Timer1.Tick = [this] { Timer1_Timer(); };

    Add(Image1);
    tk::Place(Image1, design::Image1);

    LoadSprite(Blown, design::Blown);
    LoadSprite(BulletPic, design::BulletPic);
    // Targets are loaded in the design's stored order, not by index, yet each index still takes
    // its own design entry.
    for (int index : design::Picture1StoredOrder)
        LoadSprite(Picture1(index), design::Picture1[static_cast<std::size_t>(index)]);

    Add(Lblstage(2));
    tk::Apply(Lblstage(2), design::Lblstage[2]);
    Add(LblScore);
    tk::Apply(LblScore, design::LblScore);
    Add(LblReady);
    tk::Apply(LblReady, design::LblReady);

    mnucontrol.Name = "mnucontrol";
    mnucontrol.Caption = std::string(design::mnucontrolCaption);
    Apply(mnuMouse, design::mnuMouse);
    Apply(mnukey, design::mnukey);
    mnuMouse.Click = [this] { mnuMouse_Click(); };
    mnukey.Click = [this] { mnukey_Click(); };
    mnucontrol.Items = {&mnuMouse, &mnukey};
    mnuHelp.Name = "mnuHelp";
    mnuHelp.Caption = std::string(design::mnuHelpCaption);
    Apply(mnuHowToPlay, design::mnuHowToPlay);
    mnuHowToPlay.Click = [this] { mnuHowToPlay_Click(); };
    Apply(mnuABT, design::mnuABT);
    mnuABT.Click = [this] { mnuABT_Click(); };
    mnuHelp.Items = {&mnuHowToPlay, &mnuABT};
    Menus = {&mnucontrol, &mnuHelp};
}

// A sprite comes into being as the host loads it from its saved design: the
// surface with its own defaults, the saved property bag read by the control,
// then the placement the window stores for it.
void frmGame::LoadSprite(Bullet& sprite, const design::SpriteDesign& spriteDesign)
{
    Add(sprite);
    tk::PropertyBag saved;
    saved.Set("_extentx", std::int32_t{spriteDesign.ExtentX});
    saved.Set("_extenty", std::int32_t{spriteDesign.ExtentY});
    saved.Set("backcolor", static_cast<std::int32_t>(design::SpriteBackColor));
    saved.Set("picture", EmbeddedBlob(spriteDesign.Picture));
    saved.Set("maskpicture", EmbeddedBlob(spriteDesign.MaskPicture));
    sprite.ReadProperties(saved);
    // Placement comes after the property bag, so the stored bounds are the sprite's final position
    // and size.
    tk::Place(sprite, spriteDesign.Bounds);
    sprite.Visible(spriteDesign.Visible);
    sprite.TabIndex = spriteDesign.TabIndex;
}

void frmGame::Form_Load()
{
    InitNow();
    FixLines(1);
    Launcher.Left(Width() / 2 - Launcher.Width() / 2);
    // The bottom of the score label is the highest a target may stand, as Animate enforces. For
    // example, a label at top 120 with height 255 gives 375.
    TargetTopLimit = tk::CInt(LblScore.Height() + LblScore.Top());
}

// Stage 1 starts at 10 points a hit and a step of 20; GameUp raises both by half each stage, so
// stage 2 gives 15 and 30. Only target 0's direction is set. Timer2 is switched off so a pending
// stage pause cannot fire.
void frmGame::InitNow()
{
    MovingRight[0] = true;
    Stage = 1;
    HitPoints = 10;
    WobbleStep = 30;
    module_.Score = 0;
    Timer2.Enabled(false);
    TargetStep = 20;
}

// Gives the launcher its picture (1 at rest, 2 firing, anything else keeps
// it) and seats it on the bottom edge. The left edge stays, so a wider
// picture grows to the right.
void frmGame::FixLines(const tk::Byte& Mode)
{
    // Mode 0 leaves the picture as it is, which Form_Resize relies on.
    if (Mode == 2)
        Launcher.Picture(App().LoadResPicture(design::LauncherFiring));
    else if (Mode == 1)
        Launcher.Picture(App().LoadResPicture(design::LauncherAtRest));
    // ScaleHeight is the client height, so the launcher's bottom edge meets the window's bottom
    // edge whatever picture it now has.
    Launcher.Top(ScaleHeight() - Launcher.Height());
}

// Width and Height are the outer size, so the panel sits a little below the
// centre of the client area.
void frmGame::Form_Resize()
{
    FixLines(0);
    Frame1.Left(Width() / 2 - Frame1.Width() / 2);
    Frame1.Top(Height() / 2 - Frame1.Height() / 2);
}

void frmGame::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The Cancel argument is never set, so closing the window always ends the application.
    App().End();
}
