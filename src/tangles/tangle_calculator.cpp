/*
 * Interprets a string of one-character operators that work on a shared stack of tangles. Each
 * character enters through apply_tangle_operator, which hands it to the literal reader while a
 * parenthesis is open and to the operator switch otherwise. Fractions and some operators expand
 * into further strings that run through the same entry, so the code is re-entrant and a literal
 * must be closed before its expansion starts. Flags shared with the copying code record whether a
 * program still needs closing, whether a copy keeps its position and whether a shortage may be
 * filled with duplicates.
 */
#include "tangles/tangle_calculator.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "io/meta_section.h"
#include "tangles/rational.h"
#include "tangles/tangle_chains.h"
#include "tangles/templates.h"
#include "ui/windows.h"

using namespace tangles;

namespace tangles {
int tcalc_closure_pending = 0;
int tcalc_keep_position = 0;
int tcalc_fill_missing = 0;
int tcalc_mode_on = 0;
}  // namespace tangles

namespace {

// The literal being read: a number, its sign, and what came before it.
struct LiteralState {
    // While set, every character goes to literal_character instead of the operator switch.
    bool active = false;
    // Digits only, with the sign held apart; it never exceeds INT_MAX, so the later cast to int
    // loses nothing.
    long long number = 0;
    int sign = 1;
    // Stored with its own sign when the slash is read.
    int numerator = 0;
    bool slash = false;
    bool comma = false;
    int term_count = 0;
    int terms[20] = {};
};
LiteralState literal;
constexpr int kLiteralTerms = 20;

// Runs `text` with `silent` on, restoring it afterwards.
void run_silently(const char* text) { run_tcalc_string_silently(text); }

// Turns the fraction into a calculator program and runs it with output silenced. If no program
// comes back, nothing is pushed.
void run_fraction_string(int p, int q) {
    const std::optional<std::string> program = rational_to_tcalc_string(p, q, kCalculatorRational);
    if (!program) return;
    run_silently(program->c_str());
    if (prm::verbose >= 2) print_printf("(%d/%d) --> %s\n", p, q, program->c_str());
}

void leave_literal() { literal.active = false; }

bool literal_character(char ch) {
    if (ch >= '0' && ch <= '9') {
        const long long next = 10 * literal.number + (ch - '0');
        // Checked before storing: 2147483647 is taken, while a last digit of 8 in its place is
        // refused.
        if (next > INT_MAX) {
            report_formatted("!bad symbol `%c' found inside parentheses.", ch);
            leave_literal();
            return false;
        }
        literal.number = next;
        return true;
    }
    // The number read so far with its sign; it is 0 when no digit was given.
    const int value = literal.sign * static_cast<int>(literal.number);
    switch (ch) {
        // A flag that holds for the whole number, not a toggle, so two minus signs still mean
        // minus.
        case '-': literal.sign = -1; return true;
        case '/':
            if (literal.comma) {
                report_message("!can't have both `,' and `/' inside parentheses");
                leave_literal();
                return false;
            }
            literal.slash = true;
            literal.numerator = value;
            literal.number = 0;
            literal.sign = 1;
            return true;
        case ',':
            if (literal.slash) {
                report_message("!can't have both `/' and `,' inside parentheses");
                leave_literal();
                return false;
            }
            if (literal.term_count >= kLiteralTerms) {
                report_formatted_int("!too many terms (%d) in continued fraction!", literal.term_count - 1);
                leave_literal();
                return false;
            }
            literal.comma = true;
            literal.terms[literal.term_count++] = value;
            literal.number = 0;
            literal.sign = 1;
            return true;
        case ')': break;
        default:
            report_formatted("!bad symbol `%c' found inside parentheses.", ch);
            leave_literal();
            return false;
    }
    // The literal is left before its tangle is made, since the expansion feeds characters to
    // apply_tangle_operator, which would otherwise read them as part of the literal. Only the
    // active flag is cleared, so the fields used below still hold.
    leave_literal();
    if (literal.slash) {
        // The sign moves to the numerator: (3/-5) runs as -3/5.
        const int q = value < 0 ? -value : value;
        const int p = value < 0 ? -literal.numerator : literal.numerator;
        run_fraction_string(p, q);
        return true;
    }
    if (literal.comma) {
        // the last term has no room after twenty: refused like a twenty-first comma
        if (literal.term_count >= kLiteralTerms) {
            report_formatted_int("!too many terms (%d) in continued fraction!", literal.term_count - 1);
            return false;
        }
        literal.terms[literal.term_count++] = value;
        if (prm::Debug) {
            print_printf("%d: ", literal.term_count);
            for (int k = 0; k < literal.term_count; k++) print_printf("%d ", literal.terms[k]);
        }
        // Folds the terms from the last to the first, each step making term + 1/(p/q). For (2,1,3)
        // it starts at 3/1, goes to 4/3 and ends at 11/4.
        long long p = literal.terms[literal.term_count - 1], q = 1;
        for (int k = literal.term_count - 2; k >= 0; k--) {
            const long long np = literal.terms[k] * p + q;
            q = p;
            p = np;
            // Checking each step keeps p and q within int range, so the next product still fits in
            // a long long.
            if (p > INT_MAX || p < -INT_MAX || q > INT_MAX || q < -INT_MAX) {
                report_message("!continued fraction too large for a tangle");
                return false;
            }
        }
        if (prm::Debug) print_printf("%lld/%lld\n", p, q);
        if (q < 0) p = -p, q = -q;
        run_fraction_string(static_cast<int>(p), static_cast<int>(q));
        return true;
    }
    return push_integer_tangle(value);
}

// Runs after each accepted operator, including those inside an expansion.
void refresh_after_operator() {
    if (prm::verbose >= 4) {
        if (tcalc_mode_on) print_printf("number of tangles = %d\n", tangle_stack_count);
        list_tangle_stack();
    }
    if (tcalc_mode_on) post_window_redisplay(0);
}

// "#", "*", "&" with too few tangles: repaired here when armed, the operator refused.
bool two_tangle_operator(char ch) {
    if (tangle_stack_count >= 2) {
        combine_two_tangles(ch, tangle_stack_top, tangle_stack_top->next);
        return true;
    }
    if (tangle_stack_count == 1 && tcalc_fill_missing) {
        // Disarmed first, so one backquote pays for one shortage only.
        tcalc_fill_missing = 0;
        if (prm::verbose) print_output_text("duplicating missing tangles...\n");
        while (tangle_stack_count < 2)
            if (!duplicate_top_tangle()) return false;
        load_tcalc_geometry_params();
        combine_two_tangles(ch, tangle_stack_top, tangle_stack_top->next);
        return false;
    }
    report_formatted("!wrong number of tangles (%d) for `%c' command (expecting at least %d)",
                     tangle_stack_count, ch, 2);
    return false;
}

// Joins the whole stack with n - 1 operators. The stack is cycled n - 2 times, the first join is
// `*' for an odd count and `#' for an even one, and the rest are `<*' pairs. Four tangles run as
// `>>#<*<*', three as `>*<*', and two as a plain `#'.
void fold_tangle_stack() {
    const int n = tangle_stack_count;
    if (n >= 3)
        for (int k = 0; k < n - 2; k++) apply_tangle_operator('>');
    if (n % 2)
        apply_tangle_operator('*');
    else
        run_silently("#");
    if (n >= 3)
        for (int k = 0; k < n - 2; k++) run_silently("<*");
}

bool template_or_digit(char ch) {
    // Templates are looked up before digits, so a template named by a digit hides that digit's
    // tangle. A polyhedron template is loaded only when no template of that name is found.
    TangleTemplate* t = find_tangle_template(ch);
    if (!t && basic_polyhedron_holders(nullptr, ch) > 0) t = load_polyhedron_template(ch);
    if (t) {
        const int h = t->holder_count;
        if (tangle_stack_count < h) {
            report_tangle_shortage(ch, false, h);
            return false;
        }
        put_tangles_in_template(t);
        tcalc_closure_pending = 0;
        // Raised for this one copy only, so that the placed tangles are not centred again, and
        // lowered straight after.
        tcalc_keep_position = 1;
        copy_tangles_to_arena(h);
        tcalc_keep_position = 0;
        return true;
    }
    if (ch >= '1' && ch <= '9') {
        push_primitive_tangle(ch, 1);
        return true;
    }
    report_formatted("!unknown tangle operator `%c'", ch);
    return false;
}

// Gives false even when the shortage was made good, because report_tangle_shortage has then run
// the operator itself and the caller must not apply it a second time.
bool needs(char ch, int n) {
    if (tangle_stack_count >= n) return true;
    report_tangle_shortage(ch, true, n);
    return false;
}

bool operator_character(char ch) {
    switch (ch) {
        case '0': push_primitive_tangle('0', 0); return true;
        case 'i': push_primitive_tangle('i', 2); return true;
        case '_': push_primitive_tangle('_', 3); return true;
        case 'X': push_primitive_tangle('X', 4); return true;
        case '?': {
            const int which = random_integer(0, 4);
            if (which == 0) push_primitive_tangle('0', 0);
            if (which == 1) push_primitive_tangle('i', 2);
            // A draw of 2 or more pushes the `1' tangle, and a 3 also reflects it in depth.
            if (which >= 2) push_primitive_tangle('1', 1);
            if (which == 3) {
                tcalc_zshift = prm::tgzlow;
                reflect_tangle_depth(tangle_stack_top);
            }
            return true;
        }
        case '(':
            // A fresh state, so no sign, slash or term of an earlier literal carries over.
            literal = LiteralState();
            literal.active = true;
            return true;
        case '+':
        case '-':
            if (!needs(ch, 1)) return false;
            twist_tangle_bottom(ch, tangle_stack_top);
            return true;
        case '@':
        case 'r':
        case 'x':
        case 'y':
            if (tangle_stack_count < 1) {
                report_formatted("!wrong number of tangles (%d) for `%c' command (expecting at least %d)",
                                 tangle_stack_count, ch, 1);
                return false;
            }
            apply_tangle_symmetry(ch);
            return true;
        case 'Z':
        case 'z':
            if (!needs(ch, 1)) return false;
            tcalc_zshift = ch == 'Z' ? prm::tgzlow : 0;
            reflect_tangle_depth(tangle_stack_top);
            return true;
        case '#':
        case '*':
        case '&': return two_tangle_operator(ch);
        case '!':
            if (!needs(ch, 1)) return false;
            duplicate_top_tangle();
            return true;
        case '~':
            if (!needs(ch, 1)) return false;
            pop_tangle();
            return true;
        case '<':
        case '>':
            if (!needs(ch, 2)) return false;
            cycle_tangle_stack(ch);
            return true;
        case 'e':
            if (!needs(ch, 2)) return false;
            swap_top_tangles();
            return true;
        case 'o':
            if (!needs(ch, 2)) return false;
            fold_tangle_stack();
            return true;
        // This and the next operator are short programs: push a digit tangle, apply `@', duplicate
        // it, reflect the copy and combine the two. The stack ends up one tangle higher.
        case '$': run_silently("3@!z#@"); return true;
        case '|': run_silently("2@!z#"); return true;
        case 'N':
            close_tangle_numerator(tangle_stack_top);
            copy_tangles_to_arena(1);
            tcalc_closure_pending = 0;
            return true;
        case 'D': {
            if (!needs(ch, 1)) return false;
            // Closes as `N' does, but with `@' applied to the top first. The turn about z acts on
            // the current link, so it has to follow the copy.
            apply_tangle_operator('@');
            close_tangle_numerator(tangle_stack_top);
            copy_tangles_to_arena(1);
            execute_command_string("about z -90");
            tcalc_closure_pending = 0;
            return true;
        }
        // Copies the top tangle as it stands, with its ends left open.
        case '.':
            copy_tangles_to_arena(1);
            tcalc_closure_pending = 0;
            return true;
        // Does nothing but cancel the closing `N' that run_tcalc_string would add, so the result
        // stays on the stack.
        case ',': tcalc_closure_pending = 0; return true;
        case 'c':
            if (tangle_stack_count < 6) {
                report_tangle_shortage(ch, false, 6);
                return false;
            }
            place_tangles_on_cube();
            tcalc_closure_pending = 0;
            copy_tangles_to_arena(6);
            return true;
        case '`': tcalc_fill_missing = 1; return true;
        // Character code 1 is accepted without touching the stack.
        case 1: return true;
        default: return template_or_digit(ch);
    }
}

}  // namespace

// The literal test comes first, so digits and signs inside parentheses are not taken as operators.
// Literal characters cause no refresh of their own; operators run by an expansion do.
bool apply_tangle_operator(char ch) {
    load_tcalc_geometry_params();
    if (literal.active) return literal_character(ch);
    const bool accepted = operator_character(ch);
    if (accepted) refresh_after_operator();
    return accepted;
}

// Reports the shortage or, when armed and at least one tangle is there to copy, makes it good and
// runs the operator again. With two tangles and six needed, the top is duplicated four times. The
// at_least flag changes only the wording of the message.
void report_tangle_shortage(char ch, bool at_least, int needed) {
    if (tangle_stack_count > 0 && tcalc_fill_missing) {
        // Cleared before the operator is run again, so a second shortage is reported instead of
        // filled once more.
        tcalc_fill_missing = 0;
        if (prm::verbose) print_output_text("duplicating missing tangles...\n");
        while (tangle_stack_count < needed)
            if (!duplicate_top_tangle()) return;
        apply_tangle_operator(ch);
        return;
    }
    if (at_least)
        report_formatted("!wrong number of tangles (%d) for `%c' command (expecting at least %d)",
                         tangle_stack_count, ch, needed);
    else
        report_formatted("!wrong number of tangles (%d) for `%c' command (expecting %d)", tangle_stack_count,
                         ch, needed);
}

void run_tcalc_string(const char* text) {
    clear_scene_meta();
    // The program is copied, so the loop does not depend on the caller's buffer while operators
    // run.
    const std::string program = text ? text : "";
    tcalc_closure_pending = 1;
    tcalc_keep_position = 0;
    for (char ch : program)
        if (!apply_tangle_operator(ch)) return;
    if (tcalc_closure_pending && !tcalc_mode_on) apply_tangle_operator('N');
}

// Unlike run_tcalc_string it leaves the closure and position flags alone, which lets it run inside
// another program. The earlier silent value is put back, so nested calls stay silent until the
// outermost one ends.
void run_tcalc_string_silently(const char* text) {
    const int saved = prm::silent;
    prm::silent = 1;
    const std::string program = text ? text : "";
    for (char ch : program) apply_tangle_operator(ch);
    prm::silent = saved;
}

void push_rational_tangle(int p, int q) {
    // The denominator is made positive first, so 3/-5 is run as -3/5.
    if (q < 0) p = -p, q = -q;
    run_fraction_string(p, q);
}

void reset_tangle_literal() { literal = LiteralState(); }

void set_tcalc_mode(int on) { tcalc_mode_on = on; }

// Lists from the top of the stack down; the bottom tangle is read only when the stack is not
// empty.
void list_tangle_stack() {
    for (Tangle* t = tangle_stack_top; t; t = t->next)
        print_printf("%d (%lld beads) --> ", t->serial, t->bead_count);
    print_output_text("NULL\n");
    if (tangle_stack_top)
        print_printf("first_tangle = %d, last_tangle = %d\n", tangle_stack_top->serial,
                     tangle_stack_bottom->serial);
}
