// The program's start: options, the start-up of every subsystem in its order, and the
// command loop (the GLUT main loop with graphics, standard input without).
#pragma once

int start_program(int argc, char** argv);
// The start-up sequence alone: options, every subsystem's start, home, preferences and
// resource files, the windows with graphics; the command loop is not entered.
void start_up_program(int argc, char** argv);
