// A stand-in for the solver command until the solver's front end takes it over: the
// sub-words of the reaction paths and of the distance files only.
#include "core/commands.h"
#include "core/output.h"
#include "tangles/fraction_tables.h"
#include "tangles/quorvix_path_links.h"
#include "tangles/quorvix_path_words.h"
#include "tangles/quorvix_zoo.h"

namespace {

enum class QuorvixWord { legacy, distances, rpdata, rpath, threed, tfold, tdist, option, action };
constexpr OptionRow<QuorvixWord> kQuorvixWords[] = {
    {"legacy", QuorvixWord::legacy, OptionMatch::exact},
    {"distances", QuorvixWord::distances},
    {"rpdata", QuorvixWord::rpdata},
    {"rpath", QuorvixWord::rpath},
    {"3drpath", QuorvixWord::threed},
    {"tfold", QuorvixWord::tfold},
    {"tdist", QuorvixWord::tdist},
    {"option", QuorvixWord::option},
    {"action", QuorvixWord::action},
};

enum class DistanceWord { comp, uncomp };
constexpr OptionRow<DistanceWord> kDistanceWords[] = {
    {"comp", DistanceWord::comp},
    {"uncomp", DistanceWord::uncomp},
};

enum class ZooModeWord { cat, rat };
constexpr OptionRow<ZooModeWord> kZooModeWords[] = {
    {"cat", ZooModeWord::cat},
    {"rat", ZooModeWord::rat},
};

COMMAND_HANDLER(quorvix_command) {
    std::optional<QuorvixWord> word = args.option(1, kQuorvixWords);
    // "3drpath" needs its first two letters
    if (word == QuorvixWord::threed && std::string(args.word(1)).rfind("3d", 0) != 0) word.reset();
    if (!word) {
        report_formatted("!unknown Quorvix option `%s'", args.word(1));
        return;
    }
    // the zoo lists name the knots of every sub-word's output
    if (*word != QuorvixWord::legacy) ensure_quorvix_zoo_lists();
    switch (*word) {
        case QuorvixWord::legacy:
            if (args.count() == 2) set_quorvix_legacy(args.integer(2) != 0);
            print_output_text(tangles::quorvix_legacy ? "using Quorvix Legacy\n" : "using Quorvix Modern\n");
            break;
        case QuorvixWord::distances:
            fraction_table(0).first_shown = 0;
            tsolver_read_fractions(args.word(2), args.integer(3), &fraction_table(0));
            break;
        case QuorvixWord::rpdata: tsolver_rpdata(args); break;
        case QuorvixWord::rpath: tsolver_rpath(args); break;
        case QuorvixWord::threed: tsolver_3drpath(args); break;
        case QuorvixWord::tfold: read_tfold_answer(args.word(2), args.integer(3)); break;
        case QuorvixWord::tdist: {
            const std::optional<DistanceWord> d = args.option(2, kDistanceWords);
            if (!d) {
                report_message("!Unknown option, use one of: comp  uncomp");
                break;
            }
            set_quorvix_distance_choice(d == DistanceWord::comp ? kDistanceFileCompressed
                                                                : kDistanceFileUncompressed);
            break;
        }
        case QuorvixWord::option:
            if (args.count() < 2) {
                report_message("!Choose one of: cat rat zero\n");
                break;
            }
            for (int k = 2; k <= args.count(); ++k) {
                const std::optional<ZooModeWord> mode = args.option(k, kZooModeWords);
                if (mode)
                    set_quorvix_zoo_mode(mode == ZooModeWord::cat ? kZooModeCatalogue : kZooModeRational);
            }
            break;
        case QuorvixWord::action: tsolver_action(args); break;
    }
}

}  // namespace

void register_quorvix_commands() { register_command("tsolver,quorvix,quor", quorvix_command); }
