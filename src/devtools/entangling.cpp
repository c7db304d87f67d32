/*
 * Handles one command with two forms: a first word with a dash changes or prints a setting of the
 * session, and other words are turned into a construct line that goes to the interpreter. Both
 * forms share the same variables, so a thin, tmax or nvalid value given by one command shows up in
 * a later construct line. The key and the password are read from the settings file before either
 * form runs. The current segmentation is kept from 0 and written out plus one, and it moves when a
 * placeholder picks or steps it.
 */
#include "devtools/entangling.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "physics/codes.h"
#include "physics/entangling_settings.h"

using namespace devtools;

namespace devtools {
double ent_tmax = 102.2;
double ent_thin = 0.2;
int ent_nvalid = 0;
int ent_current = 0;
int ent_trials = 0;
int ent_total = 0;
std::string ent_strength = "strong";
long long ent_constructor_key = kDefaultEntanglingKey;
bool ent_settings_read = false;
}  // namespace devtools

namespace {

// At the first use: the key, and the password unless this session set one already.
void read_settings_once() {
    if (ent_settings_read) return;
    // Set before the read, so the file is read once however the read turns out;
    // reset_entangling_exercise clears it again.
    ent_settings_read = true;
    const EntanglingSettings settings = read_entangling_settings();
    ent_constructor_key = settings.key;
    if (physics::entangling_password.empty()) set_entangling_password(settings.password);
}

// Characters that would change what the interpreter makes of the spliced line:
// command separators, alias and parameter expansion, quoting and redirection.
bool splices_safely(const char* word) { return std::strpbrk(word, ";%\"><|") == nullptr; }

enum class EntOption { password, tmax, nvalid, pinfo, average, init, thin, setthin, entstrength, random };
constexpr OptionRow<EntOption> kEntOptions[] = {
    {"-password", EntOption::password},
    {"-tmax", EntOption::tmax},
    {"-nvalid", EntOption::nvalid},
    {"-pinfo", EntOption::pinfo},
    {"-average", EntOption::average},
    {"-init", EntOption::init},
    {"-thin", EntOption::thin},
    {"-setthin", EntOption::setthin},
    {"-entstrength", EntOption::entstrength},
    {"-random", EntOption::random},
};

// These words are matched in full, and each stands for one piece of the line; `.step' also uses up
// the word after it.
enum class Placeholder { rand, first, tmax, nvalid, step, buttons };
constexpr OptionRow<Placeholder> kPlaceholders[] = {
    {".rand", Placeholder::rand, OptionMatch::exact}, {".first", Placeholder::first, OptionMatch::exact},
    {".tmax", Placeholder::tmax, OptionMatch::exact}, {".nvalid", Placeholder::nvalid, OptionMatch::exact},
    {".step", Placeholder::step, OptionMatch::exact}, {".buttons", Placeholder::buttons, OptionMatch::exact},
};

// The exercise's file for the constructor: "0 0" and the password, private to the owner.
void write_password_info(const char* name) {
    if (secure_mode_refuses("writing the exercise file")) return;
    FILE* file = nullptr;
    quiet_next_open_failure();
    if (!open_file_on_path_quietly(name, "w", &file)) return;
    // The mode is narrowed to reading and writing by the owner while the file is still empty; when
    // that fails, the password is not written at all.
    if (fchmod(fileno(file), S_IRUSR | S_IWUSR) != 0) {
        std::fclose(file);
        return;
    }
    std::fprintf(file, "0 0\n%s\n", physics::entangling_password.c_str());
    std::fclose(file);
}

void set_password(const char* password) {
    if (secure_mode_refuses("writing the entangling settings")) return;
    EntanglingSettings settings;
    settings.password = password;
    // Key and password are written as a pair, so the key in force must go back in with the new
    // password, or the file would lose it.
    settings.key = ent_constructor_key;
    // The session takes the new password even when the file cannot be written; in that case the
    // confirming message is left out.
    set_entangling_password(password);
    if (write_entangling_settings(settings)) print_printf("Entangling password changed.\n");
}

void run_option(const CommandArgs& args, EntOption option) {
    // Two words mean an option and its value. With the option alone, tmax, thin and the strength
    // are just printed.
    const bool valued = args.count() == 2;
    switch (option) {
        case EntOption::password:
            if (valued)
                set_password(args.word(2));
            else
                print_printf("Entangling password unchanged.\n");
            return;
        case EntOption::tmax:
            if (valued) ent_tmax = args.real(2);
            print_printf("tmax is %f\n", ent_tmax);
            return;
        case EntOption::nvalid:
            if (valued) ent_nvalid = args.integer(2);
            print_printf("Number of valid segmentations is %d\n", ent_nvalid);
            // Each use counts as one trial with the number now in force: after -init, values of 3
            // and then 5 give a total of 8 over 2 trials, so -average prints 4.
            ent_trials += 1;
            ent_total += ent_nvalid;
            return;
        case EntOption::pinfo: write_password_info(args.word(2)); return;
        case EntOption::average:
            if (ent_trials < 1)
                report_message("!No trials have been run.");
            else
                print_printf("Average is %f after %d trials\n", (double)ent_total / ent_trials, ent_trials);
            return;
        case EntOption::init:
            print_printf("Starting new trial run.\n");
            ent_trials = 0;
            ent_total = 0;
            return;
        case EntOption::thin:
            if (valued) ent_thin = args.real(2);
            print_printf("Entangling `thin' value set to %.2f\n", ent_thin);
            return;
        case EntOption::setthin:
            // Copies the exercise's value into the shared parameter; -thin changes ent_thin and
            // leaves cyl_rad as it was.
            prm::cyl_rad = ent_thin;
            print_printf(
                "\nTo change the `thin' value used for this session, enter the command\nentang -thin "
                "%.2f\nreplacing %.2f with your preferred value.\n",
                ent_thin, ent_thin);
            return;
        case EntOption::entstrength:
            if (valued) {
                // The first letter decides, so `s' and `strong' do the same; a word with another
                // first letter is refused and the old strength stays.
                switch (args.word(2)[0]) {
                    case 's': ent_strength = "strong"; break;
                    case 'w': ent_strength = "weak"; break;
                    case 'v': ent_strength = "very strong"; break;
                    default: report_formatted("!Unknown entangling strength `%s'", args.word(2)); return;
                }
            }
            print_printf("Default entangling strength set to `%s'.\n", ent_strength.c_str());
            return;
        case EntOption::random: {
            const double x = args.real(2);
            execute_formatted_command("unknot %d", entangling_random_bead_count(x));
            execute_command_string("<ent-randomize.pxs");
            print_printf(
                "\n\n\nEquivalent to entering the command: entang -random %f\nchange %f to some other value "
                "for "
                "different size knots.\n",
                x, x);
            print_printf("Values from -3 to about 9 are reasonable, doesn't have to be an integer.\n");
            return;
        }
    }
}

}  // namespace

// The count grows by 23 percent for each unit of x: x = 1 gives 102, x = 2 gives 102.2 x 1.23 =
// 125.7, so 126, and x = -3 gives 102.2 / 2.289 = 44.65, so 45.
int entangling_random_bead_count(double x) { return round_to_int(std::pow(1.23, x - 1) * 102.2); }

std::string entangling_construct_line(const char* const* words, int count) {
    char piece[128];
    std::snprintf(piece, sizeof piece, "construct carc %08lld", ent_constructor_key);
    std::string line = piece;
    for (int i = 0; i < count; i++) {
        const char* word = words[i];
        const std::optional<Placeholder> placeholder = match_option_row(word, kPlaceholders);
        if (!placeholder) {
            // A word with a leading dot that matched no placeholder is refused, and so is one
            // whose characters could start a second command or an expansion. One such word drops
            // the whole line.
            if (word[0] == '.' || !splices_safely(word)) {
                report_formatted("!Unknown option `%s'", word);
                return "";
            }
            line += ' ';
            line += word;
            continue;
        }
        switch (*placeholder) {
            case Placeholder::rand:
                // The upper bound itself is not drawn, so with 5 valid segmentations this gives 0
                // to 4 and the line gets 1 to 5.
                ent_current = random_integer(0, ent_nvalid);
                std::snprintf(piece, sizeof piece, "%d", ent_current + 1);
                break;
            case Placeholder::first:
                ent_current = 0;
                std::snprintf(piece, sizeof piece, "1");
                break;
            case Placeholder::tmax: std::snprintf(piece, sizeof piece, "tmax %.0f", ent_tmax); break;
            case Placeholder::nvalid: std::snprintf(piece, sizeof piece, "nvalid %d", ent_nvalid); break;
            case Placeholder::step: {
                // Moves i past the step, or the next turn of the loop would add it to the line as
                // a plain word. A `.step' in last place steps by 0.
                const int k = i + 1 < count ? std::atoi(words[++i]) : 0;
                // Must come before the remainder below, which divides by this number.
                if (ent_nvalid < 1) {
                    report_formatted_int("!Absurd value of `%d' for number of valid segmentations.",
                                         ent_nvalid);
                    return "";
                }
                // in 64 bits: a large step must not overflow before the remainder
                long long next = ((long long)ent_nvalid + ent_current + k) % ent_nvalid;
                // A remainder takes the sign of the dividend. With 5 segmentations and 4 as the
                // current one, a step of 3 gives 12 % 5 = 2 and the line gets 3; a step of -20
                // gives -11 % 5 = -1, raised to 4, and the line gets 5.
                if (next < 0) next += ent_nvalid;
                ent_current = (int)next;
                std::snprintf(piece, sizeof piece, "%d", ent_current + 1);
                break;
            }
            case Placeholder::buttons: std::snprintf(piece, sizeof piece, "buttons %f", ent_thin); break;
        }
        line += ' ';
        line += piece;
    }
    return line;
}

void reset_entangling_exercise() {
    ent_tmax = 102.2;
    ent_thin = 0.2;
    ent_nvalid = ent_current = ent_trials = ent_total = 0;
    ent_strength = "strong";
    ent_constructor_key = kDefaultEntanglingKey;
    // The next command reads the key again. The password is not cleared here, and
    // read_settings_once keeps one that is not empty.
    ent_settings_read = false;
}

COMMAND_HANDLER(entangling_command) {
    read_settings_once();
    const int count = args.count();
    if (count >= 1 && args.word(1)[0] == '-') {
        std::optional<EntOption> option = args.option(1, kEntOptions);
        // -pinfo takes its file name only; alone it is one of the unknown options
        if (option == EntOption::pinfo && count != 2)
            option = match_option_row(args.word(1), rows_after(kEntOptions, EntOption::pinfo));
        if (!option) {
            report_formatted("!Unknown option `%s'", args.word(1));
            return;
        }
        run_option(args, *option);
        return;
    }
    std::vector<const char*> list;
    for (int k = 1; k <= count; k++) list.push_back(args.word(k));
    const std::string line = entangling_construct_line(list.data(), (int)list.size());
    // Empty means that a word was refused and already reported; a finished line starts with
    // `construct carc'.
    if (line.empty()) return;
    if (prm::Debug) print_printf("%s\n", line.c_str());
    execute_command_string(line.c_str());
}

void register_entangling_commands() { register_command("entangling,entang", entangling_command); }
