/*
 * Writes the names of the environment variables to the system log, then splits uname's release
 * text into two integers.
 */
#include "links/environment.h"

#include <sys/utsname.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

void parse_release_numbers(const char* release, int* major, int* minor) {
    int values[2] = {0, 0};
    const char* p = release ? release : "";
    for (int k = 0; k < 2; k++) {
        if (*p < '0' || *p > '9') break;
        long v = 0;
        while (*p >= '0' && *p <= '9') {
            // Further digits are skipped once v reaches nine digits, so it stays at most 999999999
            // and fits an int.
            if (v < 100000000) v = v * 10 + (*p - '0');
            p++;
        }
        values[k] = (int)v;
        // Without a dot the second number stays 0, so "6-rc1" gives 6 and 0.
        if (*p != '.') break;
        p++;
    }
    if (major) *major = values[0];
    if (minor) *minor = values[1];
}

void macOSEnviroment(int* major, int* minor) {
    // the values may hold secrets: only the names are logged
    for (char** e = environ; e && *e; e++) {
        const char* equals = std::strchr(*e, '=');
        const int length = equals ? (int)(equals - *e) : (int)std::strlen(*e);
        syslog(LOG_INFO, "%.*s\n", length, *e);
    }
    utsname names{};
    if (uname(&names) != 0) {
        if (major) *major = 0;
        if (minor) *minor = 0;
        return;
    }
    parse_release_numbers(names.release, major, minor);
}
