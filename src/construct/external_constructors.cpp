/*
 * Finds external constructor programs, runs them and turns their output into commands.
 * run_constructor starts the program, hands each output line to take_constructor_line, and starts
 * it again with the next run number while the reply asks for it. A ConstructorReply carries the
 * state of one run; only the choice about temporary files passes from one run to the next. The
 * base name set by `construct -basename' is shared by later runs and decides whether temporary
 * files may be removed.
 */
#include "construct/external_constructors.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/commands.h"
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/program_pipe.h"
#include "core/runtime.h"

using namespace construct;

namespace construct {

std::string constructor_base_name;

}  // namespace construct

namespace {

void set_constructor_base_name(const std::string& base) { constructor_base_name = base; }

bool begins_with(const std::string& line, const char* head) { return line.rfind(head, 0) == 0; }

}  // namespace

// Once the first line has failed the check, the rest of the output is dropped, so a program that
// does not answer as a constructor gets no commands run. The check is on the beginning only, and
// the first line itself is never executed.
void take_constructor_line(ConstructorReply& reply, const std::string& line) {
    if (reply.failed) return;
    if (reply.first) {
        reply.first = false;
        if (!begins_with(line, "% Plexorum")) {
            reply.failed = true;
            reply.first_line = line;
        }
        return;
    }
    if (begins_with(line, "% run again"))
        reply.again = true;
    else if (begins_with(line, "% no temp files"))
        reply.remove_files = false;
    else if (line.empty() || line[0] != '%')
        execute_command_string(line.c_str());
}

std::string find_constructor(const std::string& name) {
    return find_own_file("PX-cons-" + name, OwnFile::program);
}

bool run_constructor(const std::string& name, const std::vector<std::string>& parameters) {
    // asked before the lookup: a refusal tells nothing of what is on the path
    if (secure_mode_refuses("starting a constructor program")) return false;
    const std::string path = find_constructor(name);
    if (path.empty()) {
        report_formatted("!constructor `PX-cons-%s' not found in path", name.c_str());
        return false;
    }
    std::string base = constructor_base_name;
    // Only files under a base name generated here are candidates for removal; those under a name
    // the user chose are kept.
    const bool remove = base.empty();
    if (remove) make_temporary_file_name(base);
    bool remove_files = remove, ok = true;
    for (int run = 0;; run++) {
        // Runs 0 to 9999 are allowed. Reaching the limit is reported but leaves the result true,
        // as each run answered properly.
        if (run >= kMaxConstructorRuns) {
            report_formatted_int("!constructor asked to run again %d times: stopping", kMaxConstructorRuns);
            break;
        }
        // For parameters 3 and 2 the program gets base, 0, 3, 2, and after "% run again" base, 1,
        // 3, 2. The base stays the same across runs.
        std::vector<std::string> argv = {path, base, std::to_string(run)};
        argv.insert(argv.end(), parameters.begin(), parameters.end());
        ConstructorReply reply;
        // Starts from the previous run's choice, and a reply can only clear it, so one "% no temp
        // files" holds for all later runs.
        reply.remove_files = remove_files;
        const int status = run_program_reading_lines(
            argv, [&](const std::string& line) { take_constructor_line(reply, line); });
        remove_files = reply.remove_files;
        const bool first = reply.first, failed = reply.failed, again = reply.again;
        std::string first_line = reply.first_line;
        // Here not even one line came. A negative status after some output is not treated as a
        // failure to start.
        if (status < 0 && first) {
            report_message("!can't open output pipe!");
            ok = false;
            break;
        }
        // Also covers a program that ended without printing anything; the reported line is then
        // empty.
        if (first || failed) {
            for (char& c : first_line)
                if (c == '\n' || c == '\r') c = ' ';
            report_formatted("!constructor failed, returning: %s", first_line.c_str());
            ok = false;
            break;
        }
        if (!again) break;
    }
    // The failure paths above break instead of returning, so temporary files are removed after a
    // failed run too.
    if (remove_files)
        remove_temporary_files(base.c_str());
    else if (!constructor_base_name.empty())
        execute_command_string("echo *** not removing temporary files");
    return ok;
}

namespace {

enum class ConstructOption { whereis, basename };
constexpr OptionRow<ConstructOption> kConstructOptions[] = {
    {"-whereis", ConstructOption::whereis},
    {"-basename", ConstructOption::basename},
};

// `construct,cons` NAME [PARAM ...] | -whereis NAME | -basename BASE
COMMAND_HANDLER(construct_command) {
    if (args.count() < 1) {
        report_message("!needs some parameters");
        return;
    }
    // Options count only with exactly two words. A call such as `construct NAME 3' also has two,
    // matches no option and goes on to run the constructor.
    if (args.count() == 2) {
        const std::optional<ConstructOption> option = args.option(1, kConstructOptions);
        if (option == ConstructOption::whereis) {
            const std::string name = args.word(2), path = find_constructor(name);
            if (path.empty()) {
                report_formatted("!constructor `PX-cons-%s' not found in path", name.c_str());
                return;
            }
            print_printf("Constructor `%s' executable is `%s'\n", name.c_str(), path.c_str());
            const std::string standard = core::resource_folder + "/linux/PX-cons-" + name;
            // The standard place is mentioned only when the search found the program elsewhere.
            if (standard != path) print_printf("Standard location is `%s'.\n", standard.c_str());
            return;
        }
        if (option == ConstructOption::basename) {
            set_constructor_base_name(args.word(2));
            return;
        }
    }
    std::vector<std::string> parameters;
    for (int k = 2; k <= args.count(); k++) parameters.emplace_back(args.word(k));
    run_constructor(args.word(1), parameters);
}

// `whereis` FILE
COMMAND_HANDLER(whereis_command) {
    if (!args.require(1, "!needs a file name")) return;
    for (const std::string& candidate : path_candidates(core::read_path, args.word(1))) {
        std::error_code error;
        // Skips folders, which fopen can open for reading on Linux; the error code keeps a bad
        // path from throwing. Opening the file then proves it readable.
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        FILE* f = std::fopen(candidate.c_str(), "r");
        if (!f) continue;
        std::fclose(f);
        print_printf("%s\n", candidate.c_str());
        return;
    }
    report_formatted("!can't open file `%s'", args.word(1));
}

}  // namespace

void register_external_constructor_commands() {
    register_command("construct,cons", construct_command);
    register_command("whereis", whereis_command);
}
