/*
 * Shows modal message boxes with only an OK button, for program messages and run-time errors, both
 * through one helper that can press OK by itself after a delay.
 */
#include "frontends/qt/face/MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "frontends/qt/face/Convert.h"
#include "toolkit/Face.h"
#include "toolkit/RuntimeError.h"

namespace tk::qt {

namespace {

QMessageBox::Icon ToQIcon(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Information: return QMessageBox::Information;
    case MsgBoxIcon::Critical: return QMessageBox::Critical;
    case MsgBoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
          std::optional<std::chrono::milliseconds> acknowledgeAfter)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // Plain text, so markup in a prompt is shown literally.
    box.setTextFormat(Qt::PlainText);
    if (acknowledgeAfter)
        QTimer::singleShot(*acknowledgeAfter, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
    box.exec();
}

}  // namespace

void ShowMessageBox(QWidget* parent, const MessageBoxRequest& request,
                    std::optional<std::chrono::milliseconds> acknowledgeAfter)
{
    QString text = ToQString(request.Prompt);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Show(parent, ToQIcon(request.Icon), ToQString(request.Title), text, acknowledgeAfter);
}

void ShowRuntimeError(QWidget* parent, const std::string& title, const RuntimeError& error,
                      std::optional<std::chrono::milliseconds> acknowledgeAfter)
{
    // Error 5, for example, reads "Run-time error '5':", then a blank line, then the description.
    const QString text =
        QStringLiteral("Run-time error '%1':\n\n%2").arg(error.Number()).arg(ToQString(error.Description()));
    Show(parent, QMessageBox::Critical, ToQString(title), text, acknowledgeAfter);
}

}  // namespace tk::qt
