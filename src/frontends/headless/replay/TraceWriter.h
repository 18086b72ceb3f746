#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "script/Json.h"
#include "toolkit/Face.h"
#include "toolkit/RuntimeError.h"

namespace replay {

// Prints the trace: one JSON object a line, each event at once.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    void Write(const Json& event);

    // A wave file started; `path` is the full path the game played.
    void Sound(std::string_view path);
    void MessageBox(const tk::MessageBoxRequest& request);
    void Ignored(std::string_view line);
    void Error(const tk::RuntimeError& error);
    void End();

    // Why the trace could not be written, empty while every event got out.
    // Nothing more is written after the first failure.
    const std::string& Failure() const { return failure_; }

private:
    std::ostream& out_;
    std::string failure_;
};

}  // namespace replay
