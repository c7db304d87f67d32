// The program's version and build, the machine it runs on, and the prompt. The commands
// that report on the program and its surroundings are app/system_info.h.
#pragma once
#include <cstddef>

// The product's web site (its tutorials, the address that line OBJ files carry) and the
// address of JavaView's model DTD that JVX files name.
constexpr const char* kProductWebSite = "https://plexorum.org";
constexpr const char* kJvxDtdAddress = "http://www.javaview.de/rsrc/jvx.dtd";

namespace core {
extern float program_version;
extern int build_number;
extern const char* build_suffix;
}  // namespace core

const char* prompt_text();
// The prompt becomes the text (null: none).
void set_prompt_text(const char* text);
void set_build_suffix(const char* suffix);

// The machine's architecture and the system's name, as uname reports them
// ("x86_64", "Linux").
const char* architecture_name();
const char* platform_name();
// Copies architecture_name into out (size bytes, always terminated).
void copy_architecture_name(char* out, size_t size);
