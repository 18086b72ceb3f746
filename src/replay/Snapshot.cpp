/*
 * Writes the program's visible state as one JSON object for a replay dump. It holds the game's
 * counters and the module's score and name, then the window's timers, size, menu checks, sprites,
 * labels, panel and buttons, then the topmost modal form. Each helper adds keys to the object that
 * Snapshot has opened, so the helpers must be called between its BeginObject and EndObject.
 */
#include "replay/Snapshot.h"

#include "game/Program.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "toolkit/Application.h"

namespace replay {

namespace {

void Bounds(Json& json, const tk::Control& control)
{
    // Each coordinate goes through Json::Float, so a value that is not finite appears as null.
    json.Key("left").Float(control.Left());
    json.Key("top").Float(control.Top());
    json.Key("width").Float(control.Width());
    json.Key("height").Float(control.Height());
}

void Sprite(Json& json, const tk::Control& sprite)
{
    json.BeginObject();
    Bounds(json, sprite);
    json.Key("visible").Bool(sprite.Visible()).EndObject();
}

void State(Json& json, const Program& program)
{
    const frmGame& game = program.game;
    json.Key("state").BeginObject();
    json.Key("HitCount").Integer(game.HitCount.value());
    json.Key("TargetStep").Integer(game.TargetStep.value());
    json.Key("WobbleStep").Integer(game.WobbleStep.value());
    json.Key("ShotsFired").Integer(game.ShotsFired.value());
    json.Key("MovingRight").BeginArray();
    // One boolean for each entry of MovingRight, in the array's own order.
    for (bool right : game.MovingRight)
        json.Bool(right);
    json.EndArray();
    json.Key("HitPoints").Integer(game.HitPoints.value());
    json.Key("Stage").Integer(game.Stage.value());
    json.Key("ShotFlying").Bool(game.ShotFlying);
    json.Key("TargetTopLimit").Integer(game.TargetTopLimit.value());
    json.Key("Score").Integer(program.module.Score.value());
    json.Key("PlayerName").String(program.module.PlayerName);
    json.Key("EntryMarked").Bool(program.module.EntryMarked);
    json.EndObject();
}

void Window(Json& json, const frmGame& game)
{
    json.Key("timers").BeginObject();
    json.Key("Timer1").Bool(game.Timer1.Enabled());
    json.Key("Timer2").Bool(game.Timer2.Enabled());
    json.EndObject();

    json.Key("form").BeginObject();
    json.Key("width").Float(game.Width());
    json.Key("height").Float(game.Height());
    json.Key("scaleWidth").Float(game.ScaleWidth());
    json.Key("scaleHeight").Float(game.ScaleHeight());
    // Only a custom pointer is reported as invisible; any other pointer shows as default.
    json.Key("pointer").String(game.MousePointer() == tk::MousePointer::Custom ? "invisible" : "default");
    json.EndObject();

    json.Key("menu").BeginObject();
    json.Key("mnuMouse").Bool(game.mnuMouse.Checked);
    json.Key("mnukey").Bool(game.mnukey.Checked);
    json.EndObject();

    json.Key("launcher").BeginObject();
    Bounds(json, game.Launcher);
    // The key is written first and the value chosen afterwards. With no picture loaded, the
    // launcher's picture is null instead of a resource id.
    json.Key("picture");
    if (game.Launcher.Picture())
        json.Integer(game.Launcher.Picture().ResourceId());
    else
        json.Null();
    json.EndObject();

    json.Key("shot");
    Sprite(json, game.BulletPic);
    json.Key("blown");
    Sprite(json, game.Blown);
    json.Key("targets").BeginArray();
    // Targets are listed by index from 0, not in the order the design stores them.
    for (int index = 0; index < game.Picture1.Count(); ++index)
        Sprite(json, game.Picture1(index));
    json.EndArray();

    json.Key("labels").BeginObject();
    json.Key("LblReady").BeginObject();
    json.Key("caption").String(game.LblReady.Caption());
    json.Key("foreColor").Integer(game.LblReady.ForeColor());
    json.EndObject();
    json.Key("LblScore").BeginObject().Key("caption").String(game.LblScore.Caption()).EndObject();
    json.Key("Lblstage").BeginArray();
    for (int index = 0; index < game.Lblstage.Count(); ++index)
        json.String(game.Lblstage(index).Caption());
    json.EndArray();
    json.EndObject();

    json.Key("panel").BeginObject();
    json.Key("left").Float(game.Frame1.Left());
    json.Key("top").Float(game.Frame1.Top());
    json.Key("visible").Bool(game.Frame1.Visible());
    json.EndObject();

    json.Key("buttons").BeginObject();
    // Each button is keyed by its Name(), in the fixed order save, replay, exit.
    for (const tk::CommandButton* button : {&game.CmdSave, &game.CmdReplay, &game.CmdExit}) {
        json.Key(button->Name()).BeginObject();
        json.Key("visible").Bool(button->Visible());
        json.Key("enabled").Bool(button->Enabled());
        json.EndObject();
    }
    json.EndObject();
}

void Modal(Json& json, const tk::Application& app)
{
    json.Key("modal");
    // With no modal form open, modal is written as null rather than left out, so the key is
    // present in every dump.
    if (app.ModalStack().empty()) {
        json.Null();
        return;
    }
    // Only the topmost modal form is described; forms below it on the stack are left out.
    const tk::Form* top = app.ModalStack().back();
    json.BeginObject().Key("form").String(top->Name());
    // A name-entry form adds its typed text. A score table adds each row's caption and color, plus
    // the marker image's top and visibility. Any other form gives only its name.
    if (const auto* name = dynamic_cast<const FrmName*>(top)) {
        json.Key("text").String(name->Text1.Text());
    } else if (const auto* scores = dynamic_cast<const FrmScores*>(top)) {
        json.Key("rows").BeginArray();
        for (int k = 0; k < scores->Label2.Count(); ++k) {
            const tk::Label& row = scores->Label2(k);
            json.BeginObject();
            json.Key("caption").String(row.Caption());
            json.Key("foreColor").Integer(row.ForeColor());
            json.EndObject();
        }
        json.EndArray();
        json.Key("marker").BeginObject();
        json.Key("top").Float(scores->Image1.Top());
        json.Key("visible").Bool(scores->Image1.Visible());
        json.EndObject();
    }
    json.EndObject();
}

}  // namespace

Json Snapshot(const Program& program, std::int64_t now)
{
    Json json;
    // The object opens with event and t, so each dump carries the time the caller passed.
    json.BeginObject().Key("event").String("dump").Key("t").Integer(now);
    State(json, program);
    Window(json, program.game);
    // The modal stack is read through the game window's Application.
    Modal(json, program.game.App());
    json.EndObject();
    return json;
}

}  // namespace replay
