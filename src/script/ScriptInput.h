#pragma once

#include <string>

#include "script/ScriptReader.h"
#include "toolkit/Numeric.h"

class Program;

namespace tk {
class CommandButton;
class Form;
class TextBox;
}  // namespace tk

namespace replay {

// Delivers a script's input commands to the game as a person would, for
// every program that plays scripts. Where a program drives real windows, it
// presses, types and sizes through their real widgets by overriding Press,
// Type and Resize; by default they go straight to the Application's entry
// points, as the headless driver has it.
class ScriptInput {
public:
    explicit ScriptInput(Program& program) : program_(program) {}
    virtual ~ScriptInput() = default;
    ScriptInput(const ScriptInput&) = delete;
    ScriptInput& operator=(const ScriptInput&) = delete;

    // Delivers one input command; `advance` and `dump` are the caller's.
    // Returns false when a person could not deliver it now.
    bool Deliver(const Command& command);

protected:
    virtual bool Press(tk::CommandButton& button);
    virtual bool Type(tk::TextBox& textBox, const std::string& text);
    // The game window's client size.
    virtual bool Resize(tk::Form& game, tk::Single width, tk::Single height);

    Program& program_;
};

}  // namespace replay
