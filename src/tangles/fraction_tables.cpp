/*
 * Keeps the shared fraction tables and fills them from an old binary file or from a list of
 * fractions generated in process. A refill in legacy mode takes two steps: fill_table_from_tfold
 * remembers its table in pending_table and issues a command, and read_tfold_answer later reads the
 * named file into that same table. The in-process route generates the list and copies it at once.
 * Both readers set count last, after the two vectors are filled.
 */
#include "tangles/fraction_tables.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"

namespace {

// Numerators and denominators are parallel vectors, so entry k of both makes one fraction.
FractionTable tables[kFractionTables];
FractionTable* pending_table = nullptr;

void empty_table(FractionTable& t) {
    t.count = 0;
    t.numerators.clear();
    t.denominators.clear();
}

}  // namespace

// An index outside 0..2 yields table 0 instead of reading past the array.
FractionTable& fraction_table(int k) { return tables[k < 0 || k >= kFractionTables ? 0 : k]; }

void tsolver_read_fractions(const char* name, int count, FractionTable* table) {
    if (table == nullptr) {
        report_message("!tsolver_read_fractions(): null pointer");
        return;
    }
    table->count = 0;
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "rb", kTextFileSizeLimit, &f)) {
        report_message("!Can't open file.");
        return;
    }
    // the pairs the file holds, known before anything is allocated
    long size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    const long long wanted = count < 0 ? 0 : count;
    // Each pair takes 8 bytes, and a failed size query counts as no pairs. A 20-byte file asked
    // for 3 pairs has 2 with 4 bytes over, so the report ends in "1 0": a numerator was there but
    // no denominator.
    const long long pairs = size < 0 ? 0 : size / 8;
    if (pairs < wanted) {
        const long rest = size - long(pairs) * 8;
        report_formatted("!End of file reached before end of data (got %d pairs, expecting %d), %d %d",
                         int(pairs), count, rest >= 4 ? 1 : 0, 0);
        empty_table(*table);
        std::fclose(f);
        return;
    }
    // The pairs are read into local vectors and moved into the table only when all of them have
    // arrived.
    std::vector<int32_t> numerators(size_t(wanted), 0), denominators(size_t(wanted), 0);
    for (long long k = 0; k < wanted; ++k) {
        const size_t got_p = std::fread(&numerators[size_t(k)], sizeof(int32_t), 1, f);
        const size_t got_q = got_p == 1 ? std::fread(&denominators[size_t(k)], sizeof(int32_t), 1, f) : 0;
        if (got_p != 1 || got_q != 1) {
            report_formatted("!End of file reached before end of data (got %d pairs, expecting %d), %d %d",
                             int(k), count, int(got_p), int(got_q));
            empty_table(*table);
            std::fclose(f);
            return;
        }
    }
    std::fclose(f);
    table->numerators = std::move(numerators);
    table->denominators = std::move(denominators);
    print_printf("%d fractions read (old method)\n", int(wanted));
    table->count = int(wanted);
}

void tsolver_read_fractions(const std::vector<TangleFraction>& list, int count, FractionTable* table) {
    // A list of the wrong length is refused before the table is touched, so its old contents stay.
    if (int(list.size()) != count) {
        report_formatted("!number expected (%d) != number found (%d)", count, int(list.size()));
        return;
    }
    if (table == nullptr) {
        report_message("!tsolver_read_fractions(): null pointer");
        return;
    }
    print_printf("reading %d tangles (new method)\n", count);
    table->numerators.clear();
    table->denominators.clear();
    for (const TangleFraction& f : list) {
        table->numerators.push_back(f.p);
        table->denominators.push_back(f.q);
    }
    table->count = count;
    print_printf("%d fractions read (new method)\n", count);
}

int fill_table_from_tfold(FractionTable* table, int n, bool legacy) {
    if (table == nullptr) {
        report_message("!rslzfg: null pointer");
        return 0;
    }
    pending_table = table;
    if (legacy) {
        char line[128];
        // The 1 returned on this route says that the command was issued, not that the table has
        // been filled.
        std::snprintf(line, sizeof line, "construct tfold %d %lld", n, (long long)table->first_shown);
        print_printf(">>> using old method tfold: %s\n", line);
        execute_command_line(line);
        return 1;
    }
    bool ok = false;
    const std::vector<TangleFraction> list = tfold_generate_fractions(n, table->first_shown, ok);
    if (!ok) {
        report_formatted("!%s", tfold_error_text().c_str());
        return 0;
    }
    tsolver_read_fractions(list, n, table);
    return 1;
}

void read_tfold_answer(const char* name, int n) {
    if (pending_table == nullptr) {
        report_message("!internal error: no fraction table is waiting for the tfold answer");
        return;
    }
    tsolver_read_fractions(name, n, pending_table);
}
