#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace tk::qt {

// Runs `then` once the program's first frame has been painted and flushed,
// when control is back in the event loop: what can wait (the sound path,
// the game controllers) costs the start nothing. The watch is the caller's:
// destroying it first cancels `then`. Null without a QApplication.
std::unique_ptr<QObject> AfterFirstFrame(std::function<void()> then);

}  // namespace tk::qt
