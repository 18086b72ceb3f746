#pragma once

#include <stdexcept>
#include <string>

namespace tk {

// Numbers of the run-time errors the program can raise.
namespace Err {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIOError = 57;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int ResourceNotFound = 326;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPicture = 481;
}  // namespace Err

// The standard text of a run-time error number ("Overflow" for 6).
std::string ErrorDescription(int number);

// A run-time error: raised by checked arithmetic, conversions, file access and
// controls. Unless a procedure catches it, it ends the program after a message
// that names it.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number);
    RuntimeError(int number, std::string description);

    int Number() const { return number_; }
    const std::string& Description() const { return description_; }

private:
    int number_;
    std::string description_;
};

[[noreturn]] void Raise(int number);

// Thrown to unwind every running handler once the program has ended (by
// unloading the game window, or after a run-time error). It is not an error:
// only the event entry points catch it.
struct ProgramEnded {};

}  // namespace tk
