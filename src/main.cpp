/*
 * Hands the command line to start_program and exits with its result.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return start_program(argc, argv); }
