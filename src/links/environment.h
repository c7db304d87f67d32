// The environment report of the developer test: the names of the process's environment
// variables go to the system log, and the system's release gives a major and minor number.
#pragma once
#include <string>

// The major and minor numbers of a release text ("6.1.0-18-amd64" gives 6 and 1); 0 for
// what has no number.
void parse_release_numbers(const char* release, int* major, int* minor);
// Logs every environment variable's name (never its value) and gives uname's release
// numbers (both 0 when uname fails).
void macOSEnviroment(int* major, int* minor);
