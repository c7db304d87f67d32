/*
 * Keeps program-wide settings in a table whose rows point at the int or real variables that hold
 * the values, and lets them be set, printed, queried and reset by key. Setting resolves an
 * abbreviated name through set_order and then stores by exact key, while printing and querying
 * walk the table's own order, so one abbreviation can mean one key when set and another when read.
 * The sorted indexes are built on first use and hold pointers to the rows, so they need no refresh
 * when a value changes.
 */
#include "core/parameters.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/random.h"
#include "core/runtime.h"

#include "core/parameter_table.inc"

using namespace core;

constexpr size_t kParameterCount = sizeof parameter_rows / sizeof parameter_rows[0];

// Every row sorted by key (rows of one key keep their table order), for the exact lookup.
static const ParameterRow* find_row(const char* key) {
    // Built once, on the first lookup. It holds pointers into parameter_rows, so the addresses
    // stay valid for the whole run.
    static const std::vector<const ParameterRow*> sorted = [] {
        std::vector<const ParameterRow*> rows;
        for (const auto& row : parameter_rows) rows.push_back(&row);
        // The sort has to be stable: for a key with several rows, lower_bound below then lands on
        // the one that comes first in the table.
        std::stable_sort(rows.begin(), rows.end(), [](const ParameterRow* a, const ParameterRow* b) {
            return std::strcmp(a->key, b->key) < 0;
        });
        return rows;
    }();
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key, [](const ParameterRow* row, const char* k) {
        return std::strcmp(row->key, k) < 0;
    });
    // For an absent key lower_bound gives the next larger key or the end, so the key found is
    // compared again before it is returned.
    return it != sorted.end() && !std::strcmp((*it)->key, key) ? *it : nullptr;
}

namespace core {
int debug_set_in_secure_mode = 0;
int extforce_set_in_secure_mode = 0;
}  // namespace core

void clear_debug_set_in_secure_mode() { debug_set_in_secure_mode = 0; }

// Writes the defaults straight into the stores, past store_with_partners, so the two secure-mode
// marks that function keeps are cleared here by hand.
void reset_parameters() {
    debug_set_in_secure_mode = 0;
    extforce_set_in_secure_mode = 0;
    for (const auto& row : parameter_rows) {
        // Either store pointer may be null, and only the ones present are written.
        if (row.int_store) *row.int_store = row.int_default;
        if (row.real_store) *row.real_store = row.real_default;
    }
}

// The keys in the order in which an abbreviated name is resolved when setting,
// grouped by first character. "bead-radius" and "bradius" are one test.
static const char* const set_order[] = {
    "4dw",
    "4deye",
    "4dsl",
    "4dss",
    "4dspangle",
    "4dvalue",
    "4dvdepth",
    "4dv0",
    "4dv1",
    "4dsm",
    "4dscm",
    "4dhue",
    "4dsat",
    "4dhmult",
    "Auto-draw",
    "Debug",
    "Drawing",
    "D-chain",
    "HVA",
    "HVB",
    "HVC",
    "Kzforce",
    "N-torus",
    "PanicAllow",
    "R-torus",
    "anchor",
    "ancauto",
    "ancmag",
    "amechforce",
    "aelecforce",
    "amfpower",
    "aelmag",
    "afflag",
    "afsize",
    "afcentre",
    "aftwist",
    "auto-colour",
    "aspect",
    "alpha",
    "alert-boxes",
    "animal",
    "ascale",
    "atw",
    "aastereo",
    "bgtrans",
    "bezcpp",
    "bendforce",
    "bencon",
    "bangle",
    "bead-radius|bradius",
    "broff",
    "background",
    "bsm",
    "bsi",
    "bezplane",
    "best twist",
    "badEPSF",
    "bgvalue",
    "cpoly",
    "close",
    "charge",
    "cthin",
    "cfat",
    "cyl-rad",
    "cradius",
    "ccmode",
    "cluster-radius",
    "clas",
    "chnseg",
    "chncur",
    "cent-potential",
    "dpoly",
    "duc",
    "dbfail",
    "dbmin",
    "dstep",
    "drag",
    "dragmag",
    "delta",
    "d-chain",
    "dofx",
    "dofy",
    "dofz",
    "dbpos",
    "d-torus",
    "drecaps",
    "drwksp",
    "dirty",
    "elecforce",
    "extforce",
    "endforce",
    "flashpoint",
    "fps",
    "fasttrack",
    "fscale",
    "fmax",
    "fov",
    "f-d-coupled",
    "fixcofm",
    "frame",
    "fr-incr",
    "fralert",
    "fredisplay",
    "gravity",
    "grastrength",
    "grmode",
    "grradials",
    "grmajor",
    "grminor",
    "grsize",
    "grlwidth",
    "gamma",
    "glow",
    "hooke",
    "hbeads",
    "hstart",
    "hincr",
    "i",
    "interrupt",
    "itsave",
    "itstuck",
    "ittarget",
    "iteration",
    "itw",
    "j",
    "jthresh",
    "k",
    "link",
    "lxnseg",
    "lxncurve",
    "label-mode",
    "locdirty",
    "maxsplit",
    "max-dr",
    "minsplitfactor",
    "mxbx",
    "mechforce",
    "match",
    "memolast",
    "nbeads",
    "ncomps",
    "npoly",
    "nscale",
    "new",
    "nsegments",
    "ncurve",
    "nmnum",
    "nmsb",
    "nmsp",
    "noclobber",
    "open",
    "poly",
    "par0",
    "par1",
    "par2",
    "par3",
    "par4",
    "par5",
    "par6",
    "par7",
    "par8",
    "par9",
    "power",
    "pmag",
    "pupmode",
    "psterase",
    "pshollow",
    "pserase",
    "pslinewidth",
    "pszinfo",
    "psc-pos",
    "psclusters",
    "psxpos",
    "psxing",
    "pssdl",
    "psshade",
    "psscale",
    "psmargin",
    "psN",
    "psM",
    "psinfo",
    "psbwidth",
    "psfscale",
    "psnrotate",
    "psmode",
    "psbackface",
    "pssort",
    "pspersp",
    "psold",
    "par-Npoly",
    "phi-torus",
    "pgsize",
    "popview",
    "psfudge",
    "panic",
    "pxrc-on-reset",
    "rnoffset",
    "rnscale",
    "rot-torus",
    "roisize",
    "roidecay",
    "redux",
    "silent",
    "symmforce",
    "syfmag",
    "sytmag",
    "syrmag",
    "sradius",
    "scmode",
    "scale",
    "saturation",
    "str-vm",
    "savlow",
    "savhigh",
    "savimprove",
    "savenergy",
    "stusplit",
    "stuthresh",
    "shadows",
    "spring-length",
    "spstr",
    "smart",
    "sformat",
    "svdate",
    "thermalforce",
    "thfstrength",
    "tanforce",
    "tanmag",
    "tinc",
    "trx",
    "try",
    "trz",
    "twist",
    "twdefault",
    "twalign",
    "test twist",
    "tbgain",
    "tgvas",
    "tgas",
    "tgspace",
    "tgfuzz",
    "tg1offset",
    "tgzlow",
    "tgzhigh",
    "tsn",
    "tsba",
    "tsbb",
    "verbose",
    "velforce",
    "velmag",
    "vscale",
    "vcn",
    "vcphi",
    "vcA",
    "value",
    "v-dist",
    "weight",
    "wall",
    "walvalue",
    "walindex",
    "xsize",
    "ysize",
    "zoosize",
    "zooborder",
    "zoocyl",
    "zvareset",
    "zforce",
};

// The row decides which of the two values counts: with a real store int_value is ignored,
// otherwise real_value is. Callers therefore pass both. The row must not be null, so each key
// named in set_order or in the partner table needs a row in parameter_rows.
static void store_value(const ParameterRow* row, int int_value, double real_value) {
    if (row->real_store) {
        *row->real_store = real_value;
    } else {
        *row->int_store = int_value;
    }
}

// Keys that share a store are set together.
static void store_with_partners(const char* key, int int_value, double real_value) {
    // Partners are followed one step and in one direction. Setting cyl-rad also writes cradius and
    // sradius, but setting cradius writes only itself. Because partners go through store_value and
    // not through this function again, the pair scale and vscale cannot loop.
    static const struct {
        const char* key;
        const char* partners[3];
    } shared[] = {
        {"bead-radius", {"bradius"}}, {"bradius", {"bead-radius"}},        {"scale", {"vscale"}},
        {"vscale", {"scale"}},        {"cyl-rad", {"cradius", "sradius"}},
    };
    store_value(find_row(key), int_value, real_value);
    for (const auto& s : shared) {
        if (std::strcmp(s.key, key)) continue;
        // Entries with fewer than three partners are filled up with null pointers, which the test
        // skips.
        for (const char* partner : s.partners)
            if (partner) store_value(find_row(partner), int_value, real_value);
    }
    if (!std::strcmp(key, "label-mode")) prm::dirty = 1;
    // The mark is rewritten at each set, so setting the key again outside secure mode takes it
    // back to 0.
    if (!std::strcmp(key, "Debug")) debug_set_in_secure_mode = secure_mode != 0;
    if (!std::strcmp(key, "extforce")) extforce_set_in_secure_mode = secure_mode != 0;
}

// The entries of set_order by first character, each list in set order.
static const std::vector<const char*>& set_order_starting_with(char first) {
    // The index is the unsigned byte, so a name starting with a character above 127 still falls
    // inside the 256 lists. Case counts: D-chain and d-chain are in different lists. Both names of
    // a pair joined by a bar must share their first character, since the entry is filed under the
    // first one only.
    static const auto lists = [] {
        std::array<std::vector<const char*>, 256> by_first;
        for (const char* entry : set_order) by_first[(unsigned char)entry[0]].push_back(entry);
        return by_first;
    }();
    return lists[(unsigned char)first];
}

// Sets the parameter that name abbreviates. The first match in set_order wins, even over a later
// key that fits more closely, so a key that begins another key must stand before it: drag comes
// before dragmag, and the full name drag therefore sets drag. A short form takes the earliest
// entry, so "sc" sets scmode and not scale. An empty name selects an empty list and is reported as
// unknown.
void set_parameter_by_name(const char* name, int int_value, double real_value) {
    const char* chosen = nullptr;
    for (const char* entry : set_order_starting_with(name[0])) {
        // An entry with a bar is not itself a key of the table, so chosen must become one of the
        // two real keys. These are written out below, and another pair in set_order would need its
        // own handling here.
        const char* bar = std::strchr(entry, '|');
        if (bar) {
            // one test for a pair of keys: the first that the name abbreviates
            std::string first(entry, (size_t)(bar - entry));
            if (is_abbreviation_of(name, first.c_str())) {
                chosen = "bead-radius";
            } else if (is_abbreviation_of(name, bar + 1)) {
                chosen = "bradius";
            }
        } else if (is_abbreviation_of(name, entry)) {
            chosen = entry;
        }
        if (chosen) break;
    }
    if (!chosen) {
        report_formatted("!Unknown parameter: %s", name);
        return;
    }
    // `duc` on ends the program at the next error
    if (!std::strcmp(chosen, "duc") && int_value && secure_mode_refuses_ending_the_session("duc")) return;
    // From here on the full key is used, because the partner table and the exact lookup know no
    // abbreviations.
    store_with_partners(chosen, int_value, real_value);
    if (is_abbreviation_of(name, "twist")) prm::itw = 0;
}

// shown_silent stands in for the live value of prm::silent, which print_parameters may have forced
// to 1 for the length of a quiet listing.
static void print_parameter_line(const ParameterRow& row, int shown_silent) {
    switch (row.kind) {
        case ParamKind::integer:
            snprintf(output_line_buffer, sizeof output_line_buffer, "%s = %d\n", row.key,
                     row.int_store == &prm::silent ? shown_silent : *row.int_store);
            print_output_text(output_line_buffer);
            break;
        case ParamKind::real:
            snprintf(output_line_buffer, sizeof output_line_buffer, "%s = %f\n", row.key, *row.real_store);
            print_output_text(output_line_buffer);
            break;
        // The cast shows the bit pattern of a negative value: -1 prints as 0xffffffff.
        case ParamKind::hexadecimal:
            snprintf(output_line_buffer, sizeof output_line_buffer, "%s = 0x%x\n", row.key,
                     (unsigned)*row.int_store);
            print_output_text(output_line_buffer);
            break;
        case ParamKind::boolean: {
            int v = row.int_store == &prm::silent ? shown_silent : *row.int_store;
            snprintf(output_line_buffer, sizeof output_line_buffer, "%s = ", row.key);
            print_output_text(output_line_buffer);
            snprintf(output_line_buffer, sizeof output_line_buffer, "%s", v ? "true\n" : "false\n");
            print_output_text(output_line_buffer);
            break;
        }
    }
}

// Mode 0 takes all listed rows, 1 those that prefix abbreviates, and -1 the same rows with
// prm::silent raised. The result is the number of rows taken, and out receives the value of the
// last one, or 0 when there was none. The toggle option returns 0 and leaves out untouched.
int print_parameters(const char* prefix, const char* option, int mode, double* out) {
    if (option && !std::strncmp(option, "togg", 4)) {
        double current = 0;
        // The empty option keeps this inner call from toggling again; it only fetches the current
        // value.
        print_parameters(prefix, "", -1, &current);
        // A value counts as on when it rounds to something other than 0: 1 gives "= f", while a
        // real 0.3 rounds to 0 and gives "= t". The change is run as a command line, with the
        // prefix as it was typed, and not stored directly.
        snprintf(message_buffer, sizeof message_buffer, round_to_int(current) ? "%s = f" : "%s = t", prefix);
        execute_command_line(message_buffer);
        return 0;
    }
    int saved_silent = prm::silent;
    *out = 0;
    // A quiet listing still formats and passes on each line, so it overwrites output_line_buffer
    // just as a visible one does.
    if (mode == -1) prm::silent = 1;
    int count = 0;
    for (const auto& row : parameter_rows) {
        if (!row.listed) continue;
        if (mode != 0 && !is_abbreviation_of(prefix, row.key)) continue;
        print_parameter_line(row, saved_silent);
        if (row.real_store) {
            *out = *row.real_store;
        } else {
            *out = row.int_store == &prm::silent ? saved_silent : *row.int_store;
        }
        count++;
    }
    // Has to happen on the way out, or a quiet query would leave the program silent.
    prm::silent = saved_silent;
    return count;
}

int query_parameter_value(const char* name, int mode, double* out) {
    return print_parameters(name, "", mode, out);
}

// The listed rows sorted by key: the keys that begin with a prefix form one run in it.
static const std::vector<const ParameterRow*>& listed_rows_by_key() {
    static const std::vector<const ParameterRow*> sorted = [] {
        std::vector<const ParameterRow*> rows;
        for (const auto& row : parameter_rows)
            if (row.listed) rows.push_back(&row);
        std::sort(rows.begin(), rows.end(), [](const ParameterRow* a, const ParameterRow* b) {
            return std::strcmp(a->key, b->key) < 0;
        });
        return rows;
    }();
    return sorted;
}

bool parameter_value_by_prefix(const char* prefix, double* out) {
    *out = 0;
    // An empty prefix would match the whole list, so it is turned away with 0 in out.
    if (!prefix || !*prefix) return false;
    const auto& rows = listed_rows_by_key();
    const size_t n = std::strlen(prefix);
    // Finds the first key not less than the prefix. Keys that begin with the prefix follow from
    // there without a gap, so the loop below can stop at the first one that does not.
    auto it = std::lower_bound(rows.begin(), rows.end(), prefix, [](const ParameterRow* row, const char* p) {
        return std::strcmp(row->key, p) < 0;
    });
    const ParameterRow* last = nullptr;  // the latest in listing order
    // The rows lie in one array, so comparing their addresses compares their table positions. If
    // the run holds the rows at positions 40, 12 and 97, the one at 97 is kept, which is the row a
    // walk through the table would meet last.
    for (; it != rows.end() && !std::strncmp((*it)->key, prefix, n); ++it)
        if (!last || *it > last) last = *it;
    if (!last) return false;
    *out = last->real_store ? *last->real_store : *last->int_store;
    return true;
}

COMMAND_HANDLER(param_command) {
    double value;
    if (nargs == 0) {
        // The switch must be turned off again after the listing, or later output would be lined up
        // in columns too.
        print_in_columns(true);
        print_parameters("", "", 0, &value);
        print_in_columns(false);
        return;
    }
    // The words are copied, so prefix and option do not depend on words while a toggle runs
    // another command line.
    std::string prefix = words[1];
    std::string option = nargs >= 2 ? words[2] : "";
    print_parameters(prefix.c_str(), option.c_str(), 1, &value);
}

COMMAND_HANDLER(init_command) { reset_parameters(); }

void register_parameter_commands() {
    register_command("param,parameters,par", param_command);
    register_command("init,initialize", init_command);
}

// Stops the build when a row is added or removed without a change here. Only the total is checked,
// not how many rows are listed.
static_assert(kParameterCount == 268, "265 listed keys and three set-only ones");

// The listed keys in listing order (for tests of the table).
const char* const* parameter_keys_for_tests(int* count) {
    // The array is static so that the returned pointer outlives the call. It has room for all
    // rows, so the listed ones fit.
    static const char* keys[kParameterCount];
    int n = 0;
    for (const auto& row : parameter_rows)
        if (row.listed) keys[n++] = row.key;
    *count = n;
    return keys;
}

double parameter_value_exact(const char* key, bool* found) {
    // A missing key gives 0, which is also a possible value; only found tells the two apart. found
    // may be null.
    const ParameterRow* row = find_row(key);
    if (found) *found = row != nullptr;
    if (!row) return 0;
    return row->real_store ? *row->real_store : *row->int_store;
}
