/*
 * Adds the player's pause, sound and full-screen controls to the game window and keeps them in
 * step with the face, the settings and the window. The constructor applies the sound choice kept
 * from the last run and gives the pads' Start the P key. Attach must run once the window exists:
 * it adds three checkable items to the Control menu, builds the hidden paused notice, and installs
 * this object as the event filter of the central widget, the window and the whole application.
 * Pause holds the face's pacing and greys out the game's other menu items; resuming re-enables
 * them and releases the pacing. Every change ends in ShowChecks, so the ticks follow the real
 * state.
 */
#include "frontends/qt/app/PlayControls.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <string_view>

#include "frontends/qt/app/PlayerSettings.h"
#include "frontends/qt/face/QtFace.h"
#include "player/PlayTexts.h"
#include "toolkit/Application.h"

namespace {

// The game's Control menu, by its design name.
constexpr const char* ControlMenuName = "mnucontrol";

QString Text(std::string_view text)
{
    // The view is converted by its length, so it needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// These are the event types that count as the player's input. Any other type (paint, timer, focus)
// passes the filter untouched, apart from the two state events handled before this test.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

}  // namespace

PlayControls::PlayControls(tk::Application& app, tk::qt::QtFace& face, PlayerSettings& settings)
    : app_(app), face_(face), settings_(settings)
{
    // Until Attach runs there are no menu items, so the sound tick catches up there through
    // ShowChecks.
    face_.Sounds().Mute(!settings_.SoundOn());
    face_.Pads().StartKey({Qt::Key_P, QStringLiteral("p")});
}

PlayControls::~PlayControls()
{
    // This runs only while the application object still exists; when it is already gone, nothing
    // is removed.
    if (qApp)
        qApp->removeEventFilter(this);
}

void PlayControls::Attach(QMainWindow& window)
{
    window_ = &window;
    windowHandle_ = window.windowHandle();
    // The game's own Control menu is reused if its design has one; otherwise the program adds a
    // menu of that name.
    QMenu* control = window.menuBar()->findChild<QMenu*>(ControlMenuName);
    if (!control)
        control = window.menuBar()->addMenu(QStringLiteral("&Control"));
    control->addSeparator();
    pause_ = control->addAction(Text(player::PauseCaption));
    sound_ = control->addAction(Text(player::SoundCaption));
    fullScreen_ = control->addAction(Text(player::FullScreenCaption));
    // Checkable, so each item's tick can show the state it toggles.
    for (QAction* action : {pause_, sound_, fullScreen_})
        action->setCheckable(true);
    pause_->setObjectName(QStringLiteral("pause"));
    sound_->setObjectName(QStringLiteral("sound"));
    fullScreen_->setObjectName(QStringLiteral("fullScreen"));
    connect(pause_, &QAction::triggered, this, [this] { Pause(!paused_); });
    // This toggles: a muted face means the sound is turned on.
    connect(sound_, &QAction::triggered, this, [this] { SoundOn(face_.Sounds().Muted()); });
    connect(fullScreen_, &QAction::triggered, this, [this] { FullScreen(!window_->isFullScreen()); });

    // The notice is a child of the central widget, so it is drawn over the field and moves with
    // it.
    notice_ = new QLabel(Text(player::PausedNotice), window.centralWidget());
    notice_->setObjectName(QStringLiteral("pausedNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    // Clicks over the notice fall through to the widget beneath, where the filter judges them like
    // any other input.
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 64, 200); padding: 12px 24px; "
                                          "font: bold 20pt; border: 2px solid white; }"));
    notice_->hide();
    // The central widget is watched for Resize, to recentre the notice, and the window for
    // WindowStateChange, to keep the full-screen tick true.
    window.centralWidget()->installEventFilter(this);
    window.installEventFilter(this);
    // Seen before any window's own filters: the game's key door among them.
    qApp->installEventFilter(this);
    // A null window means none of the application's windows has the focus. The pause happens only
    // during play, and nothing here ever resumes on regaining the focus.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (!now && Playing())
            Pause(true);
    });
    ShowChecks();
}

bool PlayControls::Playing() const
{
    // Playing requires four things: the game has not ended, neither the core nor Qt has a modal
    // window up, and the clock has a next due time.
    return !app_.Ended() && app_.ModalStack().empty() && !QApplication::activeModalWidget() &&
           app_.NextDue().has_value();
}

void PlayControls::Pause(bool paused)
{
    // Nothing happens when the state is unchanged, before Attach, or on a request to pause outside
    // play. Resuming is never refused.
    if (paused == paused_ || !window_ || (paused && !Playing()))
        return;
    paused_ = paused;
    if (paused) {
        face_.Pacing().Hold();
        for (QAction* item : window_->menuBar()->findChildren<QAction*>()) {
            // Items that are already disabled are skipped, so resuming cannot enable them. Items
            // with submenus and the three items of ours also stay usable.
            if (item->isEnabled() && !item->menu() && item != pause_ && item != sound_ && item != fullScreen_) {
                item->setEnabled(false);
                // These are QPointers, so an item deleted during the pause is skipped on resume.
                heldItems_.emplace_back(item);
            }
        }
        // The notice is sized and centred before it shows.
        PlaceNotice();
        notice_->show();
        // This raises it above the field's own child widgets.
        notice_->raise();
    } else {
        notice_->hide();
        for (const QPointer<QAction>& item : heldItems_) {
            if (item)
                item->setEnabled(true);
        }
        heldItems_.clear();
        // The clock is released only after the menu items are back.
        face_.Pacing().Release();
    }
    ShowChecks();
}

void PlayControls::SoundOn(bool on)
{
    face_.Sounds().Mute(!on);
    // The mute holds for this run even if the choice cannot be stored.
    settings_.SoundOn(on);
    ShowChecks();
}

void PlayControls::FullScreen(bool full)
{
    if (!window_ || full == window_->isFullScreen())
        return;
    if (full)
        window_->showFullScreen();
    else
        window_->showNormal();
    ShowChecks();
}

void PlayControls::ShowChecks()
{
    // Before Attach the actions do not exist yet.
    if (!pause_)
        return;
    pause_->setChecked(paused_);
    sound_->setChecked(!face_.Sounds().Muted());
    fullScreen_->setChecked(window_ && window_->isFullScreen());
}

void PlayControls::PlaceNotice()
{
    const QWidget* field = notice_->parentWidget();
    notice_->adjustSize();
    // For example, an 800×600 field and a 300×80 notice put the notice at (250, 260), using
    // integer division.
    notice_->move((field->width() - notice_->width()) / 2, (field->height() - notice_->height()) / 2);
}

// The key is taken even on auto-repeat, so holding P neither reaches the game nor toggles the
// pause again and again.
bool PlayControls::TakeKey(int key, bool autoRepeat)
{
    switch (key) {
    case Qt::Key_P:
        if (!autoRepeat)
            Pause(!paused_);
        return true;
    case Qt::Key_M:
        if (!autoRepeat)
            SoundOn(face_.Sounds().Muted());
        return true;
    case Qt::Key_F11:
        if (!autoRepeat)
            FullScreen(!window_->isFullScreen());
        return true;
    default: return false;
    }
}

bool PlayControls::eventFilter(QObject* watched, QEvent* event)
{
    if (!window_)
        return false;
    // This covers full screen entered or left by the window system, not only through this menu.
    if (watched == window_.data() && event->type() == QEvent::WindowStateChange) {
        ShowChecks();
        return false;
    }
    // Resizes move the notice only while it is shown.
    if (watched == window_->centralWidget() && event->type() == QEvent::Resize && paused_) {
        PlaceNotice();
        return false;
    }
    if (!IsInput(event->type()))
        return false;
    // An open menu takes the keys, P, M and F11 included: on Wayland its
    // keys come through the game window's own, before the menu sees them.
    if (QApplication::activePopupWidget())
        return false;
    // The game window's own keys, as they come before any control sees
    // them; with a modal window up they go to that window instead.
    if (watched == windowHandle_.data() && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Only unmodified keys are ours, so Ctrl+P, for example, still reaches the game.
        if (key.modifiers() == Qt::NoModifier && TakeKey(key.key(), key.isAutoRepeat()))
            return true;
        // While paused, every other key on the game window is swallowed too.
        return paused_;
    }
    if (!paused_)
        return false;
    // Paused: the menu bar and its menus stay open to the player (the game's
    // items are greyed out); everything else of the game window waits.
    if (qobject_cast<QMenuBar*>(watched) || qobject_cast<QMenu*>(watched))
        return false;
    // Any other input on the game window's handle waits while paused.
    if (watched == windowHandle_.data())
        return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only widgets inside the game window are blocked, so other top-level windows, such as a
    // message box, still take input.
    return widget && widget->window() == window_.data();
}
