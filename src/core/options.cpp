/*
 * Finds which option a command word stands for by its position in the caller's list; the reporting
 * variant formats its message only after the plain match fails.
 */
#include "core/options.h"

#include <cstdarg>
#include <cstdio>

#include "core/interpreter.h"
#include "core/output.h"

int match_option(const char* word, std::initializer_list<const char*> options) {
    int index = 0;
    for (const char* option : options) {
        // First match wins: with "color" then "columns", "co" gives 0.
        if (is_abbreviation_of(word, option)) return index;
        index++;
    }
    return -1;
}

int match_option_or_report(const char* word, std::initializer_list<const char*> options, const char* format,
                           ...) {
    int index = match_option(word, options);
    if (index >= 0) return index;
    char text[kFormatBufferSize];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    report_message(text);
    return -1;
}
