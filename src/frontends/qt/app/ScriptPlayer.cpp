#include "frontends/qt/app/ScriptPlayer.h"

#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <limits>

#include "frontends/qt/face/ChildWidgets.h"
#include "frontends/qt/face/Convert.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "game/Program.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "toolkit/Application.h"

namespace {

using replay::Command;
using replay::Verb;

// How long a message box shows before the script acknowledges it, at real
// speed.
constexpr double MessageBoxSeconds = 1.5;

tk::Single Twips(std::uint32_t value)
{
    return static_cast<tk::Single>(value);
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<Command> script, std::optional<double> speed, Program& program,
                           tk::qt::QtFace& face)
    : script_(std::move(script)), program_(program), face_(face)
{
    if (!script_.empty() && script_.front().verb == Verb::Frame) {
        face_.StartFrame(Twips(script_.front().width), Twips(script_.front().height));
        next_ = 1;
    } else {
        face_.StartFrame(Twips(replay::StartFrameWidth), Twips(replay::StartFrameHeight));
    }
    program_.game.App().Gate([this](const tk::Input& input) { return Admits(input); });
    face_.Pacing().SetSpeed(speed);
    face_.AcknowledgeMessageBoxes(
        std::chrono::milliseconds(speed ? static_cast<std::int64_t>(MessageBoxSeconds * 1000 / *speed) : 0));
}

void ScriptPlayer::Begin()
{
    frmGame& game = program_.game;
    delivering_ = true;
    game.App().Resize(game, game.ScaleWidth(), game.ScaleHeight());
    delivering_ = false;
    face_.Pacing().AtStop = [this] { Pump(); };
    face_.Pacing().StopAt(face_.Clock().Now());
}

bool ScriptPlayer::Admits(const tk::Input& input)
{
    if (finished_)
        return true;
    if (delivering_) {
        delivering_ = false;
        return true;
    }
    // The player may still end the program.
    return input.kind == tk::Input::Kind::Close && input.form == &program_.game;
}

void ScriptPlayer::Pump()
{
    if (finished_ || program_.game.App().Ended())
        return;
    const std::int64_t now = face_.Clock().Now();
    if (advanceTo_ && now < *advanceTo_)
        return;
    advanceTo_.reset();
    while (next_ < script_.size()) {
        const Command& command = script_[next_++];
        if (command.verb == Verb::Advance) {
            const auto milliseconds = static_cast<std::int64_t>(command.milliseconds);
            if (milliseconds == 0)
                continue;
            advanceTo_ = now > std::numeric_limits<std::int64_t>::max() - milliseconds
                             ? std::numeric_limits<std::int64_t>::max()
                             : now + milliseconds;
            face_.Pacing().StopAt(advanceTo_);
            return;
        }
        if (command.verb == Verb::Dump)
            continue;
        // The next line comes at the same time, once this one's handler
        // has run and the window has been painted.
        face_.Pacing().StopAt(now);
        Deliver(command);
        return;
    }
    Finish();
}

void ScriptPlayer::Deliver(const Command& command)
{
    frmGame& game = program_.game;
    tk::Application& app = game.App();
    delivering_ = true;
    switch (command.verb) {
    case Verb::KeyDown: app.KeyDown(game, command.code); break;
    case Verb::KeyPress: app.KeyPress(game, command.code); break;
    case Verb::MouseMove: app.MouseMove(game, command.x, command.y); break;
    case Verb::Click: app.Click(game); break;
    case Verb::Menu:
        for (tk::Menu* menu : game.Menus) {
            for (tk::MenuItem* item : menu->Items) {
                if (item->Name == command.name)
                    app.ChooseMenu(game, *item);
            }
        }
        break;
    case Verb::Button: PressButton(command.name); break;
    case Verb::Type: Type(command.text); break;
    case Verb::Close:
        if (tk::Form* active = app.ActiveForm())
            app.Close(*active);
        break;
    case Verb::Resize:
        // The real window takes the size too, as far as its window manager
        // lets it; the game keeps the script's.
        if (app.Resize(game, Twips(command.width), Twips(command.height))) {
            if (tk::qt::FormWindow* window = face_.Window(game))
                window->resize(window->size() - window->Canvas().size() +
                               QSize(tk::qt::ToPixels(Twips(command.width)), tk::qt::ToPixels(Twips(command.height))));
        }
        break;
    case Verb::Frame: app.Reframe(game, Twips(command.width), Twips(command.height)); break;
    case Verb::Advance:
    case Verb::Dump: break;
    }
    delivering_ = false;
}

// The real text box takes the text as typed, its limit cutting it.
void ScriptPlayer::Type(const std::string& text)
{
    tk::Application& app = program_.game.App();
    auto* name = dynamic_cast<FrmName*>(app.ActiveForm());
    tk::qt::FormWindow* window = name ? face_.Window(*name) : nullptr;
    QLineEdit* edit = window ? window->Widgets().Edit(name->Text1) : nullptr;
    if (!edit)
        return;
    edit->selectAll();
    edit->insert(tk::qt::ToQString(text));
}

// The real button is pressed: the game's own on the game window, OK on a
// score window.
void ScriptPlayer::PressButton(const std::string& name)
{
    frmGame& game = program_.game;
    tk::Form* active = game.App().ActiveForm();
    tk::CommandButton* button = nullptr;
    tk::Form* owner = &game;
    if (name == "CmdSave")
        button = &game.CmdSave;
    else if (name == "CmdReplay")
        button = &game.CmdReplay;
    else if (name == "CmdExit")
        button = &game.CmdExit;
    else if (auto* nameWindow = dynamic_cast<FrmName*>(active))
        button = &nameWindow->Command1, owner = nameWindow;
    else if (auto* scores = dynamic_cast<FrmScores*>(active))
        button = &scores->Command1, owner = scores;
    tk::qt::FormWindow* window = button ? face_.Window(*owner) : nullptr;
    if (QPushButton* widget = window ? window->Widgets().Button(*button) : nullptr)
        widget->click();
}

void ScriptPlayer::Finish()
{
    finished_ = true;
    face_.Pacing().StopAt(std::nullopt);
    if (Finished)
        Finished();
    program_.game.App().Gate({});
    face_.AcknowledgeMessageBoxes(std::nullopt);
    face_.Pacing().SetSpeed(1.0);
    face_.DeliverWindowGeometry();
}
