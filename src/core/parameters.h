// Named parameters: program-wide settings read and written by key.
#pragma once
#include "core/commands.h"
#include "core/parameter_table.h"

enum class ParamKind { integer, real, boolean, hexadecimal };

// One named parameter: its key, kind, storage and default.
struct ParameterRow {
    const char* key;
    ParamKind kind;
    int* int_store;
    double* real_store;
    int int_default;
    double real_default;
    bool listed;  // false for the set-only keys
};

namespace core {
// 1 when `Debug` was last set by a line running in secure mode: what its value makes the
// program do later (the field-line dump of 8888, in a frame) keeps that mark. Cleared by
// reset_parameters.
extern int debug_set_in_secure_mode;
// The same mark for `extforce`: the update plug-in that its value makes a relaxation step
// open is loaded under it.
extern int extforce_set_in_secure_mode;
}  // namespace core
// Forgets that mark (the dump it guarded is closed).
void clear_debug_set_in_secure_mode();

void reset_parameters();
void set_parameter_by_name(const char* name, int int_value, double real_value);
int print_parameters(const char* prefix, const char* option, int mode, double* out);
int query_parameter_value(const char* name, int mode, double* out);
// The value that query_parameter_value(prefix, -1, out) finds, read without the silent
// listing: that of the last listed key, in listing order, that the prefix abbreviates.
// False (and 0) when the prefix abbreviates none.
bool parameter_value_by_prefix(const char* prefix, double* out);
DECLARE_COMMAND_HANDLER(param_command);
DECLARE_COMMAND_HANDLER(init_command);
// The listed keys in listing order.
const char* const* parameter_keys_for_tests(int* count);
// The value of exactly this key (no prefix matching); found reports whether it exists.
double parameter_value_exact(const char* key, bool* found);
