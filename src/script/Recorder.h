#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "toolkit/Input.h"

class Program;

namespace replay {

// Writes the game as it is played as a script that plays it again exactly:
// the recording's first line (RecordingHeader), the frame the game window
// was created with, then every input taken, in order, with `advance` for the
// program's time let pass between them, in as few lines as it takes. Before
// an input that ends the program (the game window's close box, its Exit
// button) it writes a `dump` line and, as a `#= ` comment, the snapshot that
// `dump` prints; Close writes the closing line (RecordingEnd). Each line goes
// out whole at once, so a program that ends otherwise leaves its script up
// to the last input, refused as cut short. The first line that cannot be
// written ends the recording.
class Recorder : public tk::InputObserver {
public:
    Recorder(std::ostream& out, const Program& program);

    void WindowCreated(const tk::Form& form) override;
    void InputTaken(const tk::Input& input) override;
    void ModalWaiting(const tk::Form& form) override;

    // The `dump` line and its snapshot, at the program's time now.
    void Checkpoint();
    // The closing line: the recording is whole.
    void Close();

    // Why the script could not be written, empty while every line got out.
    const std::string& Failure() const { return failure_; }
    // Runs once, when a line cannot be written (at once if one could not).
    void OnFailure(std::function<void()> failed);

private:
    // `advance` up to the program's time, so the next line is taken when it
    // was.
    void CatchUp();
    std::int64_t Now() const;
    void Write(const std::string& line);

    std::ostream& out_;
    const Program& program_;
    std::int64_t written_ = 0;
    std::string failure_;
    std::function<void()> failed_;
};

}  // namespace replay
