// Reading a command line by word number: the option-word forms and the refusal.
#include <strings.h>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"

bool option_word_matches(const char* word, const char* row_word, OptionMatch match, int length) {
    if (!word || !row_word) return false;
    switch (match) {
        case OptionMatch::prefix: return is_abbreviation_of(word, row_word);
        case OptionMatch::exact: return std::strcmp(word, row_word) == 0;
        case OptionMatch::ignore_case: return is_abbreviation_ignoring_case(word, row_word);
        case OptionMatch::min_length: return std::strncmp(word, row_word, (size_t)length) == 0;
    }
    return false;
}

void refuse_option_word(const char* message, const char* word) {
    std::string text = message;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, word ? word : "");
    // through the formatted reporter, so the text is cut and kept as every report is
    report_formatted("%s", text.c_str());
}

bool CommandArgs::require(int n, const char* message) const {
    if (count_ >= n) return true;
    report_message(message);
    return false;
}
