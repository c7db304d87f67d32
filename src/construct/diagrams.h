// `diagram': a knot from its Dowker (DT) code, drawn by the diagram constructor program
// "PX-cons-diagram-ARCH", as numbers, as letters (a 2, b 4, ..., B -4) or from the
// current knot.
#pragma once

#include <string>
#include <vector>

namespace construct {

// The settings passed to the constructor: refine level (2), relax and align flags.
extern int diagram_refine_level;
extern bool diagram_relax;
extern bool diagram_align;
extern bool diagram_credit_shown;
// The number the diagram constructor expects as its first parameter.
extern long diagram_access_number;

}  // namespace construct

// The machine word of the constructor's name ("x86_64").
std::string diagram_architecture();
// The DT numbers of a letter code, or false after the report ("DT code `%s' is too
// short", "!bad value of `%c' in DT code").
bool dt_numbers_from_letters(const std::string& letters, std::vector<std::string>& numbers);
// Runs the diagram constructor on the words of a DT code, each one argument.
bool build_diagram(const std::vector<std::string>& code_words);

// Registers `diagram,diag' (called by the modifications' registrar).
void register_diagram_commands();
