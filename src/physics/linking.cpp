/*
 * Turns the crossings of the current projection into linking numbers and the diagram writhe. A
 * command hands its settings to the crossing search through globals, the search leaves its sums in
 * the writhe and the borrowed matrix, and the worker then halves, prints and records them. The
 * matrix is lent for one search only, and the flags are put back straight after it, because the
 * writhe worker uses the same search without a matrix. Errors are reported and end the worker with
 * 0.
 */
#include "physics/linking.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/crossings.h"
#include "physics/data.h"

using namespace physics;

namespace physics {
int linking_method_new = 0;
int last_linking_unsigned_total = 0;
}  // namespace physics

namespace {

// Links of up to 27 components get a table on the console; from 28 on only the rows in the file
// and the totals remain.
constexpr int kLargestTable = 27;

// Closes the table file on every way out of the command.
struct TableFile {
    FILE* f = nullptr;
    ~TableFile() {
        if (f) close_file_checked(f);
    }
};

// Finds the crossings of the current projection for their signs only: the diagram
// writhe and, while the matrix exists, the linking matrix are left behind.
void sum_crossing_signs() {
    // Cleared first so that the sum read afterwards belongs to this search alone.
    diagram_writhe = 0;
    find_crossings();
    free_crossings();
}

int writhe_worker(int print_writhe) {
    // The flag is down only for the limit check and is 1 again before either return, so a refused
    // writhe does not change what a later check demands.
    crossing_require_closed = 0;
    const bool ok = check_crossing_limits();
    crossing_require_closed = 1;
    if (!ok) return 0;
    sum_crossing_signs();
    const int writhe = diagram_writhe;
    if (print_writhe) print_printf("writhe is %d\n", writhe);
    if (data_recording_on) data_int_slot_default('w', writhe);
    last_writhe_value = writhe;
    return writhe;
}

// The triangular table: the diagonal as it is, every other entry halved; their sums.
// False after "bad data" when an off-diagonal entry is odd.
bool print_linking_table(const int* matrix, int n, FILE* file, int& signed_total, int& unsigned_total) {
    const bool shown = n <= kLargestTable;
    if (shown) {
        print_printf("     ");
        for (int j = 0; j < n; j++) print_printf("%5d", j);
        print_printf("\n");
    }
    for (int i = 0; i < n; i++) {
        if (shown) {
            print_printf("%4d:", i);
            for (int k = 0; k < i; k++) print_printf("     ");
        }
        for (int j = i; j < n; j++) {
            // An entry is the sum of the signs, twice the linking number: two crossings of sign +1
            // give 2 and print as 1. Closed curves cross each other an even number of times, so an
            // odd sum means the crossing data is wrong.
            int value = matrix[i * n + j];
            if (j != i) {
                if (value % 2 != 0) {
                    report_message("!bad data in xing info");
                    return false;
                }
                value /= 2;
                signed_total += value;
                unsigned_total += std::abs(value);
                if (file) std::fprintf(file, "%d ", value);
            }
            if (shown) print_printf("%5d", value);
        }
        if (shown) print_printf("\n");
        if (file) std::fprintf(file, "\n");
    }
    return true;
}

constexpr OptionRow<bool> kMethodWord[] = {{"method", true}};
// the method words whole; the value says whether the method is the new one
constexpr OptionRow<bool> kMethods[] = {{"new", true, OptionMatch::exact},
                                        {"old", false, OptionMatch::exact}};

// `lnknum [method [new|old] | FILE | ? | A | A B]`, read from the whole line.
int linking_worker(int print_writhe, const CommandArgs& line) {
    const int word_count = line.count();
    const int first = line.integer(1), second = line.integer(2);
    const char* first_word = line.word(1);
    if (word_count >= 1 && line.option(1, kMethodWord)) {
        if (word_count >= 2) {
            if (const std::optional<bool> method = line.option(2, kMethods)) {
                linking_method_new = *method ? 1 : 0;
            } else {
                report_message("!unknown option, choose one of: new   old\n");
                return 0;
            }
        }
        print_printf("using %s method to compute linking number\n", linking_method_new ? "new" : "old");
        return 0;
    }
    TableFile table;
    if (word_count == 1 && first_word[0] != '?') {
        if (secure_mode_refuses("writing a linking-number file")) return 0;
        if (!open_file_on_path(first_word, "w", &table.f)) return 0;
    }
    if (!check_crossing_limits()) return 0;
    crossing_require_closed = 1;
    const int n = model::component_count;
    int* matrix = (int*)std::calloc((size_t)n * n, sizeof(int));
    if (!matrix) {
        report_message("!Can't get memory!  This is bad!");
        return 0;
    }
    if (word_count >= 1) {
        const int low = std::min(first, second), high = std::max(first, second);
        if (low < 0 || high >= n) {
            report_formatted_int("!no component with that number (%d)", low < 0 ? low : high);
            std::free(matrix);
            return 0;
        }
    }
    // Lent to the search by pointer. It must be null again before the free below, or the next
    // search would add signs to freed memory.
    crossing_linking_matrix = matrix;
    crossing_near_components = linking_method_new;
    sum_crossing_signs();
    crossing_linking_matrix = nullptr;
    crossing_near_components = 0;
    const int writhe = diagram_writhe;

    bool table_ok = true;
    if (word_count == 2) {
        const int low = std::min(first, second), high = std::max(first, second);
        // The smaller number picks the row, so `lnknum 2 0` among three components reads entry 0 *
        // 3 + 2 of the upper triangle.
        print_printf("linking number of #%d with #%d is %d\n", low, high, matrix[low * n + high] / 2);
    } else if (word_count == 1 && first_word[0] == '?') {
        // Multiplying by 0.5 keeps an odd sum visible as a half, 3 as 1.500000, where the table
        // would stop with a report.
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++) print_printf("%d, %d: %f\n", i, j, matrix[i * n + j] * 0.5);
    } else {
        int signed_total = 0, unsigned_total = 0;
        table_ok = print_linking_table(matrix, n, table.f, signed_total, unsigned_total);
        if (table_ok) {
            print_printf("total linking numbers are %d (signed) and %d (unsigned)\n", signed_total,
                         unsigned_total);
            last_linking_unsigned_total = unsigned_total;
            if (data_recording_on) {
                data_int_slot_default('L', signed_total);
                data_int_slot_default('U', unsigned_total);
                // The recorded matrix still holds the raw sign sums; only the printed values and
                // the totals are halved.
                record_data_matrix('F', matrix, n);
            }
        }
    }
    std::free(matrix);
    if (!table_ok) return 0;
    if (!linking_method_new) {
        if (print_writhe) print_printf("writhe is %d\n", writhe);
        if (data_recording_on) data_int_slot_default('w', writhe);
    }
    return writhe;
}

COMMAND_HANDLER(lnknum_command) { linking_worker(1, args); }

}  // namespace

int lnknum_command_worker(int print_writhe, int mode) {
    if (mode == 1) return writhe_worker(print_writhe);
    // a line of the command alone: the table of every pair
    CommandWord command[1] = {"lnknum"};
    // With a count of 0 the worker passes over the method, file and pair branches and goes
    // straight to the whole table.
    return linking_worker(print_writhe, CommandArgs(command, nullptr, nullptr, nullptr, 0));
}

void register_linking_commands() { register_command("lnknum,lnknumber,lnkn", lnknum_command); }
