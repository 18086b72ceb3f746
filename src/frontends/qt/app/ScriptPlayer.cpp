#include "frontends/qt/app/ScriptPlayer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <chrono>
#include <limits>
#include <utility>

#include "frontends/qt/face/ChildWidgets.h"
#include "frontends/qt/face/Convert.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "game/Program.h"
#include "toolkit/Application.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Design.h"
#include "toolkit/TextBox.h"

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

ScriptPlayer::ScriptPlayer(std::unique_ptr<std::istream> script, std::optional<double> speed, Program& program,
                           tk::qt::QtFace& face)
    : script_(std::move(script)), reader_(*script_), program_(program), face_(face), input_(program, face)
{
    ahead_ = Next();
    if (ahead_ && ahead_->verb == Verb::Frame) {
        face_.StartFrame(Twips(ahead_->width), Twips(ahead_->height));
        ahead_.reset();
    } else {
        face_.StartFrame(tk::StandardFrameWidth, tk::StandardFrameHeight);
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
    face_.Pacing().StopAt(program_.game.App().Now());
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
    const std::int64_t now = program_.game.App().Now();
    if (advanceTo_ && now < *advanceTo_)
        return;
    advanceTo_.reset();
    while (const std::optional<Command> next = Next()) {
        const Command& command = *next;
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
        delivering_ = true;
        input_.Deliver(command);
        delivering_ = false;
        return;
    }
    Finish();
}

std::optional<Command> ScriptPlayer::Next()
{
    if (ahead_)
        return std::exchange(ahead_, std::nullopt);
    if (!failure_.empty())
        return std::nullopt;
    try {
        return reader_.Next();
    } catch (const replay::ScriptError& error) {
        failure_ = error.what();
        return std::nullopt;
    }
}

// The real text box takes the text as if pasted; the box keeps what its rule
// lets stay.
bool ScriptPlayer::RealWindowInput::Type(tk::TextBox& textBox, const std::string& text)
{
    tk::qt::FormWindow* window = textBox.OwnerForm() ? face_.Window(*textBox.OwnerForm()) : nullptr;
    QLineEdit* edit = window ? window->Widgets().Edit(textBox) : nullptr;
    if (!edit)
        return false;
    edit->selectAll();
    edit->insert(tk::qt::ToQString(text));
    return true;
}

// The real button is clicked.
bool ScriptPlayer::RealWindowInput::Press(tk::CommandButton& button)
{
    tk::qt::FormWindow* window = button.OwnerForm() ? face_.Window(*button.OwnerForm()) : nullptr;
    QPushButton* widget = window ? window->Widgets().Button(button) : nullptr;
    if (!widget)
        return false;
    widget->click();
    return true;
}

// The real window is asked for the size too, as far as its screens reach
// (the window system would only cut it, after a picture of the whole size
// was made for it); the game keeps the script's.
bool ScriptPlayer::RealWindowInput::Resize(tk::Form& game, tk::Single width, tk::Single height)
{
    if (!ScriptInput::Resize(game, width, height))
        return false;
    if (tk::qt::FormWindow* window = face_.Window(game)) {
        const QSize asked = window->size() - window->Canvas().size() +
                            QSize(tk::qt::ToPixels(width), tk::qt::ToPixels(height));
        window->resize(asked.boundedTo(window->screen()->virtualSize()));
    }
    return true;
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
