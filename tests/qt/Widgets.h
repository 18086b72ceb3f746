#pragma once

// The real widgets of a window, found by the names the Qt face gives them.

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "frontends/qt/face/Convert.h"
#include "frontends/qt/face/FormCanvas.h"
#include "toolkit/Control.h"
#include "toolkit/Menu.h"

// How long a test's rescue timer waits before it closes a modal window left
// open: long, as other work may hold both cores; a window closed as the
// test means stops it, so only a failure waits this long.
inline constexpr int RescueMs = 60000;

inline QPushButton* ButtonOf(const QWidget& window, const tk::Control& button)
{
    return window.findChild<QPushButton*>(tk::qt::ObjectName(button));
}

inline QLineEdit* EditOf(const QWidget& window, const tk::Control& textBox)
{
    return window.findChild<QLineEdit*>(tk::qt::ObjectName(textBox));
}

inline QAction* ActionOf(const QWidget& window, const tk::MenuItem& item)
{
    return window.findChild<QAction*>(QString::fromStdString(item.Name));
}

// The client area: the central widget of the window.
inline tk::qt::FormCanvas& CanvasOf(const QMainWindow& window)
{
    return *static_cast<tk::qt::FormCanvas*>(window.centralWidget());
}
