/*
 * Runs three kinds of plug-in libraries behind the command `plugin` and keeps their handles and
 * entry points in the one table `plugins`. A general plug-in is loaded into a named slot, its init
 * receives the lookup of host routines and names a callback, and later calls pass command words to
 * that callback. The update plug-in works on the bead positions themselves, either by command or
 * from a step hook, while the generator fills a buffer that becomes a new component. Plug-in code
 * can run commands and so re-enter this code, which is why slots are looked up again after an init
 * and running libraries stay mapped.
 */
#include "links/plugins.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "construct/construction_room.h"
#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/store_edit.h"
#include "model/store_whole.h"
#include "model/vector.h"
#include "physics/step_hooks.h"

using namespace links;

namespace links {
PluginTable plugins;
}  // namespace links

// Bead arrays reach a plug-in by pointer cast, without conversion, so the two types need the same
// stride. The check covers the size alone; the order of the members has to be kept equal by hand.
static_assert(sizeof(Point) == sizeof(PluginPoint), "plug-ins see the bead positions as they are stored");
static_assert(kPluginWordSlotSize == kWordSlotSize, "plug-ins get the words in the command line's slots");

namespace {

constexpr const char* kUpdateLibrary = "libupdate.so";
constexpr const char* kGeneratorLibrary = "libgenHH.so";

PluginPoint* plugin_points(Point* p) { return reinterpret_cast<PluginPoint*>(p); }
Point& store_point(PluginPoint* p) { return *reinterpret_cast<Point*>(p); }

// ---------------------------------------------------------------------------
// The host routines a plug-in looks up

void set_plugin_callback(const char* name) {
    plugins.callback_name = name ? name : "";
    print_printf("plugin callback is `%s'\n", plugins.callback_name.c_str());
}

int host_rand_integer(int a, int b) { return random_integer(a, b); }
double host_rand_uniform() { return random_next_uniform(); }
void host_unit_vector(PluginPoint* out) { point_random_unit(store_point(out)); }
void host_zero_vector(PluginPoint* p) { point_zero(store_point(p)); }
void host_mult_vector(PluginPoint* out, const PluginPoint* p, double s) {
    point_scale(store_point(out), *reinterpret_cast<const Point*>(p), s);
}
void host_add_vector(PluginPoint* out, const PluginPoint* a, const PluginPoint* b) {
    point_add(store_point(out), *reinterpret_cast<const Point*>(a), *reinterpret_cast<const Point*>(b));
}
// First half of a pair with host_finish_component: the plug-in gets a pointer just past the stored
// beads, writes nbeads positions there, then calls finish. Space is reserved before the old
// components are deleted, so a refused request returns null with the link unchanged.
PluginPoint* host_start_component(int nbeads) {
    if (nbeads < 1 || !reserve_construction_space(nbeads, 1, true)) return nullptr;
    delete_all_components();
    plugins.started_component_beads = nbeads;
    return plugin_points(model::bead_positions + model::bead_count);
}
// Turns the positions written since start_component into a component. The remembered count is
// zeroed afterwards, so a second finish without a new start returns false and adds nothing.
bool host_finish_component() {
    if (plugins.started_component_beads < 1) return false;
    add_component_from_new_beads(plugins.started_component_beads, 1);
    plugins.started_component_beads = 0;
    return true;
}
// The command runs at once, inside the plug-in's own call. It may be another `plugin` command that
// loads, closes or reallocates slots, which the callers of init and callback have to allow for.
void host_send_command(const char* line) {
    if (line) execute_command_string(line);
}

struct HostRoutine {
    const char* name;
    void* routine;
};
// The names are what plug-ins ask for at run time, so renaming an entry breaks their lookup. The
// signature is lost in the cast to void*: the plug-in must cast back to the exact type, and a
// changed parameter list goes unnoticed by the compiler on both sides.
const HostRoutine kHostRoutines[] = {
    {"rand_integer", reinterpret_cast<void*>(host_rand_integer)},
    {"rand_uniform", reinterpret_cast<void*>(host_rand_uniform)},
    {"random_unit_vector", reinterpret_cast<void*>(host_unit_vector)},
    {"zero_vector", reinterpret_cast<void*>(host_zero_vector)},
    {"mult_vector", reinterpret_cast<void*>(host_mult_vector)},
    {"add_vector", reinterpret_cast<void*>(host_add_vector)},
    {"start_component", reinterpret_cast<void*>(host_start_component)},
    {"finish_component", reinterpret_cast<void*>(host_finish_component)},
    {"send_command", reinterpret_cast<void*>(host_send_command)},
};

// ---------------------------------------------------------------------------
// General plug-ins

void allocate_slots_once() {
    if (plugins.allocated) return;
    plugins.slots.assign(kInitialPluginSlots, PluginSlot{});
    plugins.allocated = true;
    print_printf("space for %d plugins allocated\n", kInitialPluginSlots);
}

// An empty name marks a free slot and is skipped, so looking up "" gives null. The pointer
// returned goes stale once allocate_slots assigns the vector anew.
PluginSlot* slot_named(const char* name) {
    for (PluginSlot& s : plugins.slots)
        if (!s.name.empty() && s.name == name) return &s;
    return nullptr;
}

// The libraries whose code runs now (an init or a callback that runs commands): closing
// one of them must not unmap the code it returns into, so it stays loaded.
std::vector<void*> running_libraries;

// Resets the slot to its free state, whatever stage of loading it had reached. The closing message
// appears only when an init was found, so a load that failed earlier is cleaned up without it.
void free_slot(PluginSlot& s) {
    if (s.init) print_printf("closing old `%s' plugin\n", s.name.c_str());
    if (s.handle &&
        std::find(running_libraries.begin(), running_libraries.end(), s.handle) == running_libraries.end())
        dlclose(s.handle);
    s = PluginSlot{};
}

// The full path of FILE on the executable search path, or nothing after the search's report.
std::optional<std::string> find_executable_file(const char* file) {
    // The request applies to the next open, so nothing else may open a file in between. When the
    // search fails it has to be withdrawn, or a later, unrelated open would answer it.
    request_found_path_on_next_open();
    FILE* f = nullptr;
    if (!open_file_on_path(file, "x", &f)) {
        forget_found_path_request();
        return std::nullopt;
    }
    std::fclose(f);
    // The path arrives in the shared message buffer, which later messages may overwrite, so it is
    // copied out here. The file was opened only to find it and is already closed.
    return std::string(core::message_buffer);
}

// Loading a name that is already present frees its old slot first, so one name never fills two
// slots. For the name `foo` the file looked for is `libfoo.so`. Once the library has been opened,
// a missing init or callback function frees the slot again.
void load_plugin(const char* name) {
    if (PluginSlot* old = slot_named(name)) free_slot(*old);
    PluginSlot* slot = nullptr;
    for (PluginSlot& s : plugins.slots)
        if (s.name.empty()) {
            slot = &s;
            break;
        }
    if (!slot) {
        report_message("!no available plugins");
        return;
    }
    slot->name = name;
    slot->file = "lib" + slot->name + ".so";
    print_printf("looking for `%s'\n", slot->file.c_str());
    const std::optional<std::string> path = find_executable_file(slot->file.c_str());
    if (!path) return;  // the slot keeps its name until unloaded or loaded again
    slot->handle = dlopen(path->c_str(), RTLD_LAZY);
    if (!slot->handle) {
        report_printf("!can't load library from `%s'", path->c_str());
        free_slot(*slot);
        return;
    }
    slot->init = reinterpret_cast<PluginInit>(dlsym(slot->handle, "init"));
    if (!slot->init) {
        report_message("!can't find init() function!");
        free_slot(*slot);
        return;
    }
    print_printf("loaded plugin from `%s'\n", path->c_str());
    // the plug-in may run commands here, which may load plug-ins: keep the slot's index
    const size_t index = slot - plugins.slots.data();
    PluginInit init = slot->init;
    void* handle = slot->handle;
    // Pushed before the call and popped after it, so nested loads and calls behave as a stack. A
    // library running at two depths is listed twice and stays protected until the outer call has
    // returned.
    running_libraries.push_back(handle);
    // The init gets the setter for its callback name and the lookup for host routines; through the
    // latter it reaches the routines of the table above.
    init(0, "hello from Plexorum", set_plugin_callback, get_function_pointer_by_name);
    running_libraries.pop_back();
    // A `plugin alloc` run by the init may have replaced the whole vector, which leaves the old
    // pointer dangling. The slot is therefore found again by index, and its handle is compared to
    // see that it still holds this library.
    slot = index < plugins.slots.size() ? &plugins.slots[index] : nullptr;
    if (!slot || slot->handle != handle) return;  // its init closed or replaced it
    // The callback can be looked up only now, because it is the init that supplies its name.
    slot->callback =
        plugins.callback_name.empty()
            ? nullptr
            : reinterpret_cast<PluginCallback>(dlsym(slot->handle, plugins.callback_name.c_str()));
    if (!slot->callback) {
        report_message("!can't find plugin callback function!");
        free_slot(*slot);
    }
}

// The table only grows. With 10 slots, `alloc 5` changes nothing, while `alloc 20` replaces the
// table by 20 empty slots, so the plug-ins loaded before can no longer be called by name. A
// request above the maximum is refused.
void allocate_slots(int n) {
    if (n > kMaxPluginSlots) {
        report_printf("!absurd value of `%d' plugins requested (maximum is %d), ignoring you...", n,
                      kMaxPluginSlots);
        return;
    }
    if (n <= (int)plugins.slots.size()) return;
    plugins.slots.assign(n, PluginSlot{});  // the old entries' libraries stay loaded
}

void unload_plugin(const char* name) {
    PluginSlot* s = slot_named(name);
    if (!s) {
        report_printf("!no `%s' plugin opened", name);
        return;
    }
    free_slot(*s);
}

// The words after word K, each in its own slot, then one empty slot.
void call_plugin(const CommandArgs& args, int k) {
    // A slot can have a name and no callback, for instance when its library file was not found, so
    // both are tested before the call.
    PluginSlot* s = slot_named(args.word(k));
    if (!s || !s->callback) {
        report_printf("!no plugin with name `%s'", args.word(k));
        return;
    }
    // For `plugin call foo a b` the count is 4 and k is 2, so n is 2 and three slots are made:
    // `a`, `b` and an empty one. The zero fill provides that last slot, by which the plug-in can
    // tell where the words end.
    const int n = args.count() - k;
    std::vector<char> words((size_t)(n + 1) * kPluginWordSlotSize, '\0');
    // A word longer than its slot is cut to the slot size less one, so each slot ends in a zero
    // byte.
    for (int i = 0; i < n; i++)
        std::snprintf(&words[(size_t)i * kPluginWordSlotSize], kPluginWordSlotSize, "%s",
                      args.word(k + 1 + i));
    // Callback and handle are read before the call, since the callback may run commands that free
    // this slot or reallocate the table; s is not used afterwards.
    PluginCallback callback = s->callback;
    running_libraries.push_back(s->handle);
    callback(words.data());
    running_libraries.pop_back();
}

// ---------------------------------------------------------------------------
// The update plug-in

template <class Entry>
Entry entry_of(void* handle, const char* name) {
    return reinterpret_cast<Entry>(dlsym(handle, name));
}

// Clears the step flag as well, so that if extforce is still on, the next relaxation step opens
// the library again.
void close_update_plugin() {
    if (plugins.update_handle) dlclose(plugins.update_handle);
    plugins.update_handle = nullptr;
    plugins.update = plugins.copy = plugins.paste = nullptr;
    plugins.update_open = false;
    plugins.step_first_use_done = false;
}

// True when the update plug-in is open afterwards.
bool open_test_plugin() {
    if (plugins.update_open) {
        report_message("!plugin already opened");
        return true;
    }
    // The bare file name leaves the search to the dynamic loader, unlike the other two kinds of
    // plug-in, which are first looked up on the program's own path.
    void* handle = dlopen(kUpdateLibrary, RTLD_LAZY);
    if (!handle) {
        report_printf("!can't open plugin `%s'", kUpdateLibrary);
        return false;
    }
    print_printf("Opened library `%s'\n", kUpdateLibrary);
    const struct {
        const char* name;
        const char* missing;
        PluginStateEntry* entry;
    } entries[] = {{"update", "!can't find update() function", &plugins.update},
                   {"copy", "!can't find copy() function", &plugins.copy},
                   {"paste", "!can't find paste() function", &plugins.paste}};
    // The three functions are needed together. If one is missing, the pointers already stored are
    // cleared before the library is closed, so the table never points into unmapped code.
    for (const auto& e : entries) {
        *e.entry = entry_of<PluginStateEntry>(handle, e.name);
        if (!*e.entry) {
            report_message(e.missing);
            plugins.update = plugins.copy = plugins.paste = nullptr;
            dlclose(handle);
            return false;
        }
    }
    print_output_text("Found update(), copy(), and paste() functions!\n");
    plugins.update_handle = handle;
    plugins.update_open = true;
    return true;
}

// Done before each step's update and before paste, so that the plug-in sees the bead count and the
// array's address as they are at that moment.
void fill_state() {
    plugins.state.reserved = 0;
    plugins.state.bead_count = model::bead_count;
    plugins.state.positions = plugin_points(model::bead_positions);
}

bool update_plugin_defined() {
    if (plugins.update_open) return true;
    report_message("!no plugin defined!");
    return false;
}

// The plug-in writes straight into the bead array. Its points carry no component structure, so the
// beads are joined into one component afterwards.
void copy_from_update_plugin() {
    if (!update_plugin_defined()) return;
    plugins.state.positions = plugin_points(model::bead_positions);
    plugins.copy(&plugins.state);
    make_beads_one_component();
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// The hedgehog generator

void load_generator() {
    // The search comes first, so when no file is found the generator already loaded stays usable.
    const std::optional<std::string> path = find_executable_file(kGeneratorLibrary);
    if (!path) return;
    if (plugins.generator_handle) {
        print_output_text("closing old plugin\n");
        // The old library is closed before the new one is opened, because dlopen returns the copy
        // already loaded when the same file is still open, and a rebuilt library would not be
        // read.
        dlclose(plugins.generator_handle);
        plugins.generator_handle = nullptr;
        plugins.generator = nullptr;
    }
    void* handle = dlopen(path->c_str(), RTLD_LAZY);
    if (!handle) {
        report_printf("!can't open plugin `%s'", path->c_str());
        return;
    }
    PluginGenerator generator = entry_of<PluginGenerator>(handle, "genHH");
    if (!generator) {
        report_message("!can't find genHH() function!");
        dlclose(handle);
        return;
    }
    // The table is filled only after both the library and its function were found, so a failure on
    // the way leaves no half-loaded generator.
    plugins.generator_handle = handle;
    plugins.generator = generator;
    print_printf("loaded plugin from `%s'\n", path->c_str());
}

constexpr OptionRow<int> kLoadWord[] = {{"load", 1}};

void plugin_genHH(const char* word, int n) {
    // The same word serves as option and as number: `plugin genHH load` loads the library again,
    // `plugin genHH 12` makes a knot with 12 edges.
    const bool load = match_option_row(word, kLoadWord).has_value();
    // The first use loads the library by itself. The flag is set even if that fails, so later uses
    // report that nothing is loaded and do not search again until `load` is given.
    if (!plugins.generator_first_use_done) {
        if (!load) load_generator();
        plugins.generator_first_use_done = true;
    }
    if (load) {
        load_generator();
        return;
    }
    if (!plugins.generator) {
        report_message("!plugin not loaded");
        return;
    }
    if (n < 3) {
        report_printf("!a hedgehog knot needs at least 3 edges, not %d", n);
        return;
    }
    if (!reserve_construction_space(n, 1, true)) return;
    // the generator writes into a buffer of its own, so that a failure leaves the link
    std::vector<Point> points((size_t)n);
    if (!plugins.generator(n, plugin_points(points.data()), host_rand_uniform)) {
        report_printf("!the generator made no knot of %d edges", n);
        return;
    }
    // The old link is deleted only once the generator has succeeded. The points then go just past
    // the stored beads, where add_component_from_new_beads takes them up, so the copy has to come
    // before that call.
    delete_all_components();
    std::copy(points.begin(), points.end(), model::bead_positions + model::bead_count);
    add_component_from_new_beads(n, 1);
    prm::dirty = 1;
    print_printf("generalized hedgehog knot created with %d edges\n", n);
}

enum class PluginWord { load, alloc, unload, call, tinit, tcopy, tpaste, tupdate, tclose, genHH };
constexpr OptionRow<PluginWord> kPluginWords[] = {
    {"load", PluginWord::load},
    {"alloc", PluginWord::alloc},
    {"unload", PluginWord::unload},
    {"close", PluginWord::unload},
    {"call", PluginWord::call},
    {"tinit", PluginWord::tinit},
    {"tcopy", PluginWord::tcopy},
    {"tpaste", PluginWord::tpaste},
    {"tupdate", PluginWord::tupdate},
    {"tclose", PluginWord::tclose},
    {"genHH", PluginWord::genHH, OptionMatch::ignore_case},
};

}  // namespace

// Passed to each general plug-in's init as its way to the host. A name must match exactly,
// including case; a null name is reported as an empty one.
void* get_function_pointer_by_name(const char* name) {
    for (const HostRoutine& r : kHostRoutines)
        if (name && !std::strcmp(name, r.name)) return r.routine;
    report_printf("!can't find function `%s'", name ? name : "");
    return nullptr;
}

void update_plugin_each_step() {
    if (!plugins.step_first_use_done) {
        {
            // the step runs outside the line that set extforce: that line's secure mode holds
            SecureModeScope set_by(core::extforce_set_in_secure_mode != 0);
            if (secure_mode_refuses("loading the update plug-in")) return;
        }
        // The flag is set only after success, so a refused or failed opening is tried again at the
        // next step. If `plugin tinit` opened the library earlier, this reports that it is open
        // and goes on with it.
        if (!open_test_plugin()) return;
        plugins.step_first_use_done = true;
    }
    if (!plugins.update_open) return;
    fill_state();
    plugins.update(&plugins.state);
}

static COMMAND_HANDLER(plugin_command) {
    // Secure mode refuses the whole command before slots are allocated or a library is touched.
    if (secure_mode_refuses("plug-ins")) return;
    allocate_slots_once();
    if (args.count() < 1) return;
    const std::optional<PluginWord> word = args.option(1, kPluginWords, "!unknown option `%s'");
    if (!word) return;
    switch (*word) {
        case PluginWord::load:
            if (args.require(2, "!plugin load needs a name")) load_plugin(args.word(2));
            break;
        case PluginWord::alloc: allocate_slots(args.integer(2)); break;
        case PluginWord::unload:
            if (args.require(2, "!plugin close needs a name")) unload_plugin(args.word(2));
            break;
        case PluginWord::call:
            if (args.require(2, "!plugin call needs a name")) call_plugin(args, 2);
            break;
        case PluginWord::tinit: open_test_plugin(); break;
        case PluginWord::tcopy: copy_from_update_plugin(); break;
        case PluginWord::tpaste:
            if (update_plugin_defined()) {
                fill_state();
                plugins.paste(&plugins.state);
            }
            break;
        case PluginWord::tupdate:
            if (update_plugin_defined()) plugins.update(&plugins.state);
            break;
        case PluginWord::tclose:
            if (plugins.update_open)
                close_update_plugin();
            else
                report_message("!not loaded");
            break;
        case PluginWord::genHH: plugin_genHH(args.word(2), args.integer(2)); break;
    }
}

void register_plugin_commands() {
    register_command("plugin", plugin_command);
    // The hook is registered once and stays; extforce is tested at each step, so switching the
    // parameter takes effect without registering again.
    add_step_hook(StepPoint::kExternalForces, "update_plugin", [] {
        if (prm::extforce) update_plugin_each_step();
    });
}
