#pragma once

#include <string>

class QWidget;

namespace tk {
class RuntimeError;
struct MessageBoxRequest;
}  // namespace tk

namespace tk::qt {

// A message box over `parent` with an OK button; returns once it has been
// acknowledged. CR LF line breaks become new lines, tabs stay.
void ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);
// The message that names a run-time error ending the program.
void ShowRuntimeError(QWidget* parent, const std::string& title, const RuntimeError& error);

}  // namespace tk::qt
