#pragma once

#include <cstdint>

// What the page (kavrel-page.js, the JavaScript half of the browser face)
// does for the WebAssembly half. The functions marked as waiting return only
// once the page answers; the game's stack is put aside meanwhile (asyncify),
// so the browser keeps running.
extern "C" {
// Pixels of a picture, 0xAARRGGBB from the top-left corner, known by `id`
// from now on.
void kavrel_page_picture(int id, int width, int height, const std::uint32_t* argb);
void kavrel_page_forget_picture(int id);
// The windows as they show now, as JSON (see WebScene.h).
void kavrel_page_scene(const char* json);
void kavrel_page_sound(const char* file);
// Waiting: the message box, until the player acknowledges it.
void kavrel_page_message_box(const char* title, const char* prompt, int critical);
// Waiting: the next animation frame; its time in milliseconds.
double kavrel_page_wait_frame();
// Waiting: `milliseconds` of real time.
void kavrel_page_pause(int milliseconds);
// Width in pixels of one line of `text` in the CSS font `font`.
double kavrel_page_text_width(const char* font, const char* text);
void kavrel_page_ended();
// A recording being played reached a `dump`: the game's state, as
// kavrel-replay prints it.
void kavrel_page_dump(const char* json);
// The recording being played has no more lines: the player takes over.
void kavrel_page_script_ended();
void kavrel_page_runtime_error(int number, const char* description);
// Waiting: flock's `operation` on the open folder `fd`, until the lock is
// held or, with LOCK_NB, found held by another tab; 0 or the error number.
int kavrel_page_lock(int fd, int operation);
}
