// The tangle calculator: a stack machine whose program is a string of one-character
// operators (push elementary tangles, transform the top, combine the top two, move the
// stack, close and copy into the current link, place into templates), with literals in
// parentheses for integers (12), fractions (3/5) and continued fractions (2,1,3).
#pragma once

#include <string>

namespace tangles {
// 1 from the start of a program until an operator closes or copies on its own.
extern int tcalc_closure_pending;
// 1 while a template placement is copied (the copy then keeps the link's position).
extern int tcalc_keep_position;
// Armed by "`": the next shortage duplicates the top tangle to make up the count.
extern int tcalc_fill_missing;
// 1 while the view window shows the calculator's stack.
extern int tcalc_mode_on;
}  // namespace tangles

// True when the character was accepted.
bool apply_tangle_operator(char ch);
void report_tangle_shortage(char ch, bool at_least, int needed);
// Runs a whole program; outside the calculator mode a program that neither closed nor
// copied ends with "N". A program refused part way keeps what it made on the stack.
void run_tcalc_string(const char* text);
// Runs every character with `silent` on, ignoring the results.
void run_tcalc_string_silently(const char* text);
void push_rational_tangle(int p, int q);
// Forgets a literal left open (tests and the fuzz harness start afresh with it).
void reset_tangle_literal();
void set_tcalc_mode(int on);
// Lists the stack as the verbose listing does.
void list_tangle_stack();
