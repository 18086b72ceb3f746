#pragma once

#include <istream>
#include <memory>
#include <string>

// The script of --play, checked whole before any window shows without
// keeping its lines: a plain file is read again from its start as it plays;
// anything else (a pipe, a device) is copied as it is checked into a file of
// its own, which plays. Throws replay::ScriptError with "line N: reason" for
// a script that cannot be read or holds a line that cannot be.
std::unique_ptr<std::istream> CheckedScript(const std::string& path);
