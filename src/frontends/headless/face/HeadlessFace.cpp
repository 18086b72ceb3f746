/*
 * Implements a face with no display. Windows get a fixed frame when loaded, and StartFrame may set
 * the main window's frame beforehand. Modal waits drive the script through Pump. Sounds, message
 * boxes, errors and the end go to whichever callbacks the caller set, and nothing happens for one
 * that is unset.
 */
#include "frontends/headless/face/HeadlessFace.h"

#include <thread>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Utf8.h"

namespace tk::headless {

HeadlessFace::HeadlessFace(std::string applicationFolder, std::string userDataFolder)
    : folder_(std::move(applicationFolder)), userDataFolder_(std::move(userDataFolder))
{
}

void HeadlessFace::StartFrame(Single width, Single height)
{
    startFrameWidth_ = width;
    startFrameHeight_ = height;
}

void HeadlessFace::FormLoaded(Form& form)
{
    // Only the main window takes the start frame; every other window gets the standard frame.
    if (app_->MainForm() == &form)
        app_->Framed(form, startFrameWidth_, startFrameHeight_);
    else
        app_->Framed(form, StandardFrameWidth, StandardFrameHeight);
}

void HeadlessFace::FormShown(Form& form)
{
    app_->Resize(form, form.ScaleWidth(), form.ScaleHeight());
}

void HeadlessFace::RunModal(Form& form)
{
    // The wait ends once the form unloads or the program ends. If Pump is missing or returns
    // false, nothing is left that could close the window, so it throws instead of spinning
    // forever.
    while (form.Loaded() && !app_->Ended()) {
        if (!Pump || !Pump())
            throw ScriptEnded{};
    }
}

void HeadlessFace::MessageBox(const MessageBoxRequest& request)
{
    if (OnMessageBox)
        OnMessageBox(request);
}

void HeadlessFace::PlaySound(const std::string& path)
{
    if (OnSound)
        OnSound(path);
}

void HeadlessFace::Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

void HeadlessFace::ProgramEnded()
{
    if (OnEnded)
        OnEnded();
}

void HeadlessFace::ReportRuntimeError(const RuntimeError& error)
{
    if (OnRuntimeError)
        OnRuntimeError(error);
}

// Without a display there are no font metrics: a caption is taken as 0.52 em
// a character, about the average of the serif face the labels use.
Single HeadlessFace::TextWidth(const Font& font, const std::string& text)
{
    // Points become twips at 20 each: 12-point text is 240 twips an em, so a 5-character caption
    // measures 5 × 240 × 0.52 = 624 twips.
    const Single emTwips = font.Size * 20.0f;
    return static_cast<Single>(Utf8Length(text)) * emTwips * 0.52f;
}

}  // namespace tk::headless
