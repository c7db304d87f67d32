/*
 * Rewrites an axiom by single-character rules, lets a turtle draw the result and turns the drawing
 * into the scene. build_lsystem_knot runs these stages in order and keeps the string and the
 * turtle's end position for later display. The knot is built apart from the scene, so a failed
 * rewriting or drawing returns before the scene is replaced. The command handler tests its forms
 * in a fixed order: engine choice, legacy engine, keywords, rule, generation count, axiom.
 */
#include "construct/lsystem.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "construct/centring.h"
#include "construct/lsystem_legacy.h"
#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "render/component_colours.h"

using namespace construct;

namespace construct {

LSystem current_lsystem;
std::string lsystem_production;
Point lsystem_turtle_position{};
int lsystem_engine = 0;
bool turtle_auto_centre = true;

}  // namespace construct

// Assigning a fresh value brings back the default angles and size limit and drops the axiom and
// all rules.
void init_lsystem(LSystem& l) { l = LSystem{}; }

bool produce_lsystem(const LSystem& l, long long n, std::string& out) {
    return lsystem_core::rewrite(l.axiom, l.rules, l.size_limit, n, out);
}

long long lsystem_length(const LSystem& l, long long n) {
    // The whole string is built just to be measured, so this costs as much memory as producing it.
    std::string out;
    if (!produce_lsystem(l, n, out)) return -1;
    return static_cast<long long>(out.size());
}

void print_lsystem(const LSystem& l) {
    if (l.axiom.empty())
        print_output_text("no axiom\n");
    else
        print_printf("axiom: %s\n", l.axiom.c_str());
    if (l.rules.empty()) print_output_text("no rules\n");
    // The map is ordered by character, so rules print in that order and not in the order they were
    // defined.
    for (const auto& [c, replacement] : l.rules) print_printf("%c => %s\n", c, replacement.c_str());
    print_printf("delta = %f\n", l.delta);
    print_printf("alpha = %f\n", l.alpha);
}

bool build_lsystem_knot(long long generations) {
    std::string production;
    if (!produce_lsystem(current_lsystem, generations, production)) {
        report_formatted("!production exceeds size limit (%lld)", current_lsystem.size_limit);
        return false;
    }
    // Stored before drawing, so `produce` can show a string that the turtle then failed to draw.
    lsystem_production = production;
    if (production.size() <= 29) print_printf("%s\n", production.c_str());
    print_printf("production length is %d\n", static_cast<int>(production.size()));
    Turtle turtle;
    init_turtle_state(turtle);
    // Ten beads of the capacity are held back: a capacity of 1000 allows 990 edges.
    turtle.edge_limit = model::bead_capacity - 10;
    turtle.filament_limit = model::component_capacity;
    turtle.auto_centre = turtle_auto_centre;
    Knot knot;
    interpret_turtle_string(knot, turtle, production, current_lsystem.alpha, current_lsystem.delta);
    lsystem_turtle_position = turtle.state.position;
    const int filaments = static_cast<int>(knot.filaments.size());
    // A drawing without edges or filaments counts as a failure even if the turtle reports success.
    // The position above has been updated by then, but the scene has not.
    if (turtle.edges == 0 || filaments == 0 || !turtle.success) {
        report_formatted("!%s", turtle.error.c_str());
        return false;
    }
    if (!knot_to_scene(knot)) return false;
    // Centring here works on the finished scene, so it must follow the conversion.
    if (turtle_auto_centre) centre_link_on_bounding_box();
    prm::dirty = 1;
    print_printf("%d edge%s in %d filament%s\n", turtle.edges, turtle.edges == 1 ? "" : "s", filaments,
                 filaments == 1 ? "" : "s");
    return true;
}

namespace {

void select_engine(int engine) {
    if (lsystem_engine == engine) print_output_text("already ");
    lsystem_engine = engine;
    print_printf("using %s L-systems\n", engine ? "legacy" : "new");
}

void set_axiom(const std::string& axiom) { current_lsystem.axiom = axiom; }
// Indexing adds the rule or overwrites the earlier one, so each character has one replacement and
// the last definition wins.
void set_rule(char c, const std::string& replacement) { current_lsystem.rules[c] = replacement; }
void set_delta(double v) { current_lsystem.delta = v; }
void set_alpha(double v) { current_lsystem.alpha = v; }
void set_limit(long long v) { current_lsystem.size_limit = v; }
void set_auto_centre(bool on) { turtle_auto_centre = on; }

// A generation count is written in decimal digits ("+-+" is an axiom, not the number 0).
bool is_generation_count(const char* word) {
    // One leading sign is skipped, so "+3" and "-3" pass; a lone "+" has nothing left and fails.
    if (*word == '-' || *word == '+') word++;
    return *word && is_all_digits(word);
}

enum class LsysWord { fresh, old_engine, init, show, axiom, delta, alpha, limit, produce, state };
// Exact matching means a shortened keyword such as "del" is not taken for delta; given alone, it
// ends up as the axiom.
constexpr OptionRow<LsysWord> kLsysWords[] = {
    {"new", LsysWord::fresh, OptionMatch::exact},       {"old", LsysWord::old_engine, OptionMatch::exact},
    {"init", LsysWord::init, OptionMatch::exact},       {"show", LsysWord::show, OptionMatch::exact},
    {"axiom", LsysWord::axiom, OptionMatch::exact},     {"delta", LsysWord::delta, OptionMatch::exact},
    {"alpha", LsysWord::alpha, OptionMatch::exact},     {"limit", LsysWord::limit, OptionMatch::exact},
    {"produce", LsysWord::produce, OptionMatch::exact}, {"state", LsysWord::state, OptionMatch::exact},
};

void define_rule(const CommandArgs& args) {
    for (const char* c = args.word(2); *c; c++)
        if (*c < 33 || *c > 126) {
            // Returning here leaves an existing rule for the character as it was.
            print_printf("bad character `%c' seen\n", *c);
            return;
        }
    std::string replacement;
    // The words are joined without blanks, so `F F+F -F` defines F => F+F-F.
    for (int k = 2; k <= args.count(); k++) replacement += args.word(k);
    set_rule(args.word(1)[0], replacement);
    print_printf("%c => %s\n", args.word(1)[0], replacement.c_str());
}

// `lsystem,lsys` new | old | init | show | axiom W | delta V | alpha V | limit [N] |
// produce | state | K WORD... | WORD | N
COMMAND_HANDLER(lsystem_command) {
    const int n = args.count();
    const std::optional<LsysWord> word = n >= 1 ? args.option(1, kLsysWords) : std::nullopt;
    // This comes before the engine test, otherwise `new` would go to the legacy handler and there
    // would be no way back.
    if (word == LsysWord::fresh || word == LsysWord::old_engine) {
        select_engine(word == LsysWord::old_engine ? 1 : 0);
        return;
    }
    if (lsystem_engine == 1) {
        legacy_lsystem_command(args);
        return;
    }
    if (word) {
        switch (*word) {
            case LsysWord::init: init_lsystem(current_lsystem); return;
            case LsysWord::show: print_lsystem(current_lsystem); return;
            case LsysWord::axiom: set_axiom(args.word(2)); return;
            case LsysWord::delta:
                // Any other number of arguments leaves the angle alone and prints nothing.
                if (n == 2) set_delta(args.real(2));
                return;
            case LsysWord::alpha:
                if (n == 2) set_alpha(args.real(2));
                return;
            case LsysWord::limit:
                if (n == 2) set_limit(args.integer(2));
                // Printed whether or not a value was given, so `limit` alone is a query.
                print_printf("size limit is %d\n", static_cast<int>(current_lsystem.size_limit));
                return;
            case LsysWord::produce: print_printf("%s\n", lsystem_production.c_str()); return;
            case LsysWord::state:
                print_printf("%f %f %f\n", lsystem_turtle_position.x, lsystem_turtle_position.y,
                             lsystem_turtle_position.z);
                return;
            default: break;
        }
    }
    if (n == 0) {
        print_lsystem(current_lsystem);
        return;
    }
    // Two or more arguments are needed for a rule: `F FF` defines one, while `F` alone becomes the
    // axiom.
    if (n >= 2 && std::strlen(args.word(1)) == 1) {
        define_rule(args);
        return;
    }
    if (n == 1 && args.kind(1) == kKindInteger && is_generation_count(args.word(1))) {
        // Hues are spread only over a link that was really replaced; a failed build keeps its
        // colours.
        if (build_lsystem_knot(args.integer(1))) spread_component_hues();
        return;
    }
    if (n == 1 && !(args.is_number(1) && is_generation_count(args.word(1)))) {
        // a number that counts no generations ("1.5", "1e3"); a word of turns without
        // digits is an axiom
        if (args.is_number(1) && std::strpbrk(args.word(1), "0123456789")) {
            report_message("!incorrect usage of this command");
            return;
        }
        set_axiom(args.word(1));
        // Zero generations draw the axiom itself. The result can be ignored because nothing
        // follows that depends on it.
        build_lsystem_knot(0);
        return;
    }
    report_message("!incorrect usage of this command");
}

enum class CentreWord { centre };
constexpr OptionRow<CentreWord> kCentreWords[] = {
    {"centre", CentreWord::centre, OptionMatch::exact},
    {"center", CentreWord::centre, OptionMatch::exact},
};

// `turtle` centre [toggle | VALUE]
COMMAND_HANDLER(turtle_command) {
    if (!args.option(1, kCentreWords)) return;
    // Without a second argument the setting is just printed. Words other than toggle, on and off
    // are read as an integer, and any nonzero value means on.
    if (args.count() >= 2) {
        const std::string v = args.word(2);
        if (v == "toggle")
            set_auto_centre(!turtle_auto_centre);
        else if (v == "on")
            set_auto_centre(true);
        else if (v == "off")
            set_auto_centre(false);
        else
            set_auto_centre(args.integer(2) != 0);
    }
    print_printf("turtle auto-centring is %s\n", turtle_auto_centre ? "on" : "off");
}

}  // namespace

// Both handlers are local to the unnamed namespace, so the commands become reachable by name
// through this call.
void register_lsystem_commands() {
    register_command("lsystem,lsys", lsystem_command);
    register_command("turtle", turtle_command);
}
