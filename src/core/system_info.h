// System information: version, architecture, prompt.
#pragma once

extern float program_version;
extern int build_number;
extern const char* build_suffix;

const char* prompt_text();
// Reports "!needs an argument" when count is below 1; otherwise the prompt becomes text.
void set_prompt_text(const char* text, int count);
void set_build_suffix(const char* suffix);
