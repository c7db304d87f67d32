// The idle command line of the view window.
#pragma once

namespace ui {
// After the idle line, post a redisplay of the view window when something is dirty
// (1 at start; `idle -noredraw` turns it off, clearing the idle line turns it on).
extern unsigned char idle_redraw;
}  // namespace ui

// The command line run on every idle call; none at start and after `reset`. It is a
// StoredLine (core/interpreter.h): set in secure mode, it runs in secure mode.
// A null or empty line sets none.
void set_idle_command(const char* line);
// The work of `idle WORD`: no word (null), or an abbreviation of "NULL", "none" or
// "null", clears the line (and turns the redraws on); an abbreviation of "-noredraw"
// standing alone (the line's only word) stops the redraws and keeps the line; any other
// word becomes the line. The view window then returns to normal navigation. Nothing
// without graphics.
void set_idle_command(const char* word, bool alone);
bool idle_command_set();
// The idle line's text (empty when none is set).
const char* idle_command_text();
// Runs the idle line once, when one is set (the view window's idle callback in normal
// navigation), then posts a redisplay when something is dirty and redraws are on.
void run_idle_command();
