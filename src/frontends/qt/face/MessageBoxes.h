#pragma once

#include <chrono>
#include <optional>
#include <string>

class QWidget;

namespace tk {
class RuntimeError;
struct MessageBoxRequest;
}  // namespace tk

namespace tk::qt {

// A message box over `parent` with an OK button; returns once it has been
// acknowledged, by the player or, given `acknowledgeAfter`, by itself
// pressing OK after that time. CR LF line breaks become new lines, tabs stay.
void ShowMessageBox(QWidget* parent, const MessageBoxRequest& request,
                    std::optional<std::chrono::milliseconds> acknowledgeAfter = std::nullopt);
// The message that names a run-time error ending the program.
void ShowRuntimeError(QWidget* parent, const std::string& title, const RuntimeError& error,
                      std::optional<std::chrono::milliseconds> acknowledgeAfter = std::nullopt);

}  // namespace tk::qt
