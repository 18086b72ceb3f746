/*
 * Builds the JSON "dump" event that describes the running game at one moment, without changing the
 * program. State copies the game's and module's variables. Window adds what the game window shows:
 * timers, form size, checked menu items, launcher, sprites, labels, panel and buttons. Modal
 * describes the topmost modal window. Snapshot calls all three and gathers their results in one
 * object.
 */
#include "script/Snapshot.h"

#include "game/Program.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "script/ScriptControls.h"
#include "toolkit/Application.h"

namespace replay {

namespace {

// Adds the four keys to an object that may already hold others, so sprites and the launcher share
// one layout.
void Bounds(Json& json, const tk::Control& control)
{
    json["left"] = control.Left();
    json["top"] = control.Top();
    json["width"] = control.Width();
    json["height"] = control.Height();
}

Json Sprite(const tk::Control& sprite)
{
    Json json;
    Bounds(json, sprite);
    json["visible"] = sprite.Visible();
    return json;
}

Json State(const Program& program)
{
    const frmGame& game = program.game;
    // One boolean per entry, in index order.
    Json movingRight = Json::array();
    for (bool right : game.MovingRight)
        movingRight.push_back(right);
    return {
        {"HitCount", game.HitCount.value()},
        {"TargetStep", game.TargetStep.value()},
        {"WobbleStep", game.WobbleStep.value()},
        {"ShotsFired", game.ShotsFired.value()},
        {"MovingRight", movingRight},
        {"HitPoints", game.HitPoints.value()},
        {"Stage", game.Stage.value()},
        {"ShotFlying", game.ShotFlying},
        {"TargetTopLimit", game.TargetTopLimit.value()},
        {"Score", program.module.Score.value()},
        {"PlayerName", program.module.PlayerName},
        {"EntryMarked", program.module.EntryMarked},
    };
}

void Window(Json& json, const Program& program)
{
    const frmGame& game = program.game;
    json["timers"] = {{"Timer1", game.Timer1.Enabled()}, {"Timer2", game.Timer2.Enabled()}};
    // Only the custom pointer is reported as "invisible"; every other pointer is reported as
    // "default".
    json["form"] = {
        {"width", game.Width()},
        {"height", game.Height()},
        {"scaleWidth", game.ScaleWidth()},
        {"scaleHeight", game.ScaleHeight()},
        {"pointer", game.MousePointer() == tk::MousePointer::Custom ? "invisible" : "default"},
    };
    Json menu;
    // Only checkable items get an entry, each under its script name with its Checked flag.
    for (const ScriptMenuItem& item : ScriptMenuItems()) {
        if (item.checkable)
            menu[std::string(item.name)] = GameMenuItem(program, item.name)->Checked;
    }
    json["menu"] = menu;

    Json launcher;
    Bounds(launcher, game.Launcher);
    // A launcher with no picture writes null rather than a resource id.
    launcher["picture"] = game.Launcher.Picture() ? Json(game.Launcher.Picture().ResourceId()) : Json(nullptr);
    json["launcher"] = launcher;

    json["shot"] = Sprite(game.BulletPic);
    json["blown"] = Sprite(game.Blown);
    Json targets = Json::array();
    // Entries follow index order, so targets[k] describes Picture1(k).
    for (int index = 0; index < game.Picture1.Count(); ++index)
        targets.push_back(Sprite(game.Picture1(index)));
    json["targets"] = targets;

    Json stageCaptions = Json::array();
    for (int index = 0; index < game.Lblstage.Count(); ++index)
        stageCaptions.push_back(game.Lblstage(index).Caption());
    json["labels"] = {
        {"LblReady", {{"caption", game.LblReady.Caption()}, {"foreColor", game.LblReady.ForeColor()}}},
        {"LblScore", {{"caption", game.LblScore.Caption()}}},
        {"Lblstage", stageCaptions},
    };

    json["panel"] = {{"left", game.Frame1.Left()}, {"top", game.Frame1.Top()}, {"visible", game.Frame1.Visible()}};

    Json buttons;
    // Entries without a game button are skipped. The others are read through their member pointer
    // into frmGame and keyed by the button's own name.
    for (const ScriptButton& entry : ScriptButtons()) {
        if (entry.gameButton) {
            const tk::CommandButton& button = game.*entry.gameButton;
            buttons[button.Name()] = {{"visible", button.Visible()}, {"enabled", button.Enabled()}};
        }
    }
    json["buttons"] = buttons;
}

Json Modal(const tk::Application& app)
{
    // With no modal window open, "modal" is null.
    if (app.ModalStack().empty())
        return nullptr;
    const tk::Form* top = app.ModalStack().back();
    Json json{{"form", top->Name()}};
    // The top window is the back of the stack. A name window adds its text, a scores window adds
    // its rows and marker, and any other window gives only its name.
    if (const auto* name = dynamic_cast<const FrmName*>(top)) {
        json["text"] = name->Text1.Text();
    } else if (const auto* scores = dynamic_cast<const FrmScores*>(top)) {
        Json rows = Json::array();
        for (int k = 0; k < scores->Label2.Count(); ++k) {
            const tk::Label& row = scores->Label2(k);
            rows.push_back({{"caption", row.Caption()}, {"foreColor", row.ForeColor()}});
        }
        json["rows"] = rows;
        json["marker"] = {{"top", scores->Image1.Top()}, {"visible", scores->Image1.Visible()}};
    }
    return json;
}

}  // namespace

Json Snapshot(const Program& program, std::int64_t now)
{
    Json json{{"event", "dump"}, {"t", now}, {"state", State(program)}};
    Window(json, program);
    json["modal"] = Modal(program.game.App());
    return json;
}

}  // namespace replay
