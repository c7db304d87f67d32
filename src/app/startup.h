// The program's start: options, the start-up of every subsystem in its order, and the
// command loop (the GLUT main loop with graphics, standard input without).
#pragma once

int start_program(int argc, char** argv);
