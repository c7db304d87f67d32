// Drawing-function sets: named ways of filling the drawing hooks. The user picks one
// with `draw NAME`; exporters install their own, draw one frame and put the previous
// set back by name.
#pragma once

constexpr int kDrawingFunctionNameSize = 32;

// The name word of the last successful selection, exactly as it was given.
extern char drawing_function_name[kDrawingFunctionNameSize];
// 1 (the default) lets the selector install the sets reserved to the program's own
// callers (file writers, the recorder); `draw` clears it around its selection.
extern int exporter_sets_allowed;
// 1 while a broken set is installed; every selection clears it first.
extern int broken_drawing;

// Installs the first set whose name the word abbreviates (letter case counts). With
// graphics the view window is made current first. An unknown word reports
// "!Unknown drawing function." and changes nothing; true when a set was installed.
bool select_drawing_function(const char* name);
