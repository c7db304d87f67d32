// The `scenery` command: fills and changes the scenery list and its settings.
#include "scenery/scenery_command.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "export/obj_export.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "scenery/eobj.h"
#include "scenery/groups.h"
#include "scenery/scenery.h"
#include "scenery/scenery_snapshot.h"
#include "scenery/scenery_sphere.h"
#include "ui/windows.h"

using namespace scenery;

namespace {

// The loader's cache of the last loaded file.
std::string cached_path;
// Part of the cache key together with cached_path: the flags steer the parse, so the same file
// under other flags has to be read again.
int cached_flags = 0;
// Null when nothing is cached. The pointer is set without raising `references` and cleared without
// a release, so it must be forgotten when deleting entities may free the object.
EobjObject* cached_object = nullptr;
// Holds one counted reference, taken in object_word and given back by release_resident_eobj, so
// the object outlives the entities that show it.
EobjObject* resident_object = nullptr;
bool reset_hook_registered = false;
// Component index for the next bare `snapshot`; only that form advances it.
int snapshot_counter = 0;

// One level of `push` and `pop`, not a stack: a second push overwrites the first, and pop leaves
// the values here, so it can be repeated. A pop before any push sets these initial values, keys 0
// and scales 1.
struct PushedSettings {
    int set_key = 0, priority = 0;
    double vertex_scale = 1, scale = 1;
} pushed;

void print_on_off(const char* what, int on, const char* on_text, const char* off_text) {
    print_printf("%s%s", what, on ? on_text : off_text);
}

// A setting that prints its value alone and is set first with an argument.
void real_setting(double& value, const char* name, const CommandArgs& args) {
    // Arguments count from 1 and word 1 is the setting's own name, so `scenery scale 2` has count
    // 2 and its value is argument 2. Without a value the setting is only printed.
    if (args.count() >= 2) value = args.real(2);
    if (prm::verbose >= 2 || args.count() < 2) print_printf("scenery %s set to %f\n", name, value);
}

void on_off_setting(int& value, const char* what, const CommandArgs& args, const char* on, const char* off) {
    // Any nonzero number is stored as 1. The `dynamic` word narrows its setting to an unsigned
    // char, where a raw 256 would turn into 0.
    if (args.count() >= 2) value = args.integer(2) != 0;
    print_on_off(what, value, on, off);
}

// Every value here is nonzero, which leaves 0 free to mean no attachment and -1 to mean an unknown
// word.
constexpr OptionRow<int> kAttachments[] = {
    {"bcomp", kSceneryBeginComp}, {"ecomp", kSceneryEndComp},       {"cmcomp", kSceneryCentreComp},
    {"bead", kSceneryBead},       {"arclength", kSceneryArclength}, {"txt", kSceneryTxt},
};

// Attachment word k of `object` and `knot`; -1 (after the report when asked).
int attachment_of(const CommandArgs& args, int k, bool report) {
    const auto found =
        args.option(k, kAttachments,
                    report ? "!Unknown option, try one of:  bead  bcomp  ecomp  arclength  txt" : nullptr);
    return found ? static_cast<int>(*found) : -1;
}

// Checks the index of an attachment; converts arclength to a bead parameter.
bool check_attachment(int& attachment, double& t, bool for_knot) {
    // Arclength is a fraction of the total bead count, not a measured length: with 120 beads, 0.25
    // becomes bead parameter 30. Both of the caller's variables change, so from here on the
    // attachment is an ordinary bead one and gets the bead range check below.
    if (attachment == kSceneryArclength) {
        t *= model::bead_count;
        attachment = kSceneryBead;
    }
    // Floor rather than a plain cast: -0.5 gives -1 and is refused, while a cast would turn it
    // into a valid 0.
    const int index = (int)std::floor(t);
    if (attachment == kSceneryBeginComp || attachment == kSceneryEndComp ||
        attachment == kSceneryCentreComp) {
        if (index < 0 || index > model::component_count) {
            if (for_knot)
                report_message("!illegal value for component number");
            else
                report_formatted("!ridiculous value of %d for component number", index);
            return false;
        }
    } else if (attachment == kSceneryBead) {
        if (index < 0 || index > model::bead_count) {
            if (for_knot)
                report_message("!illegal value for bead number");
            else
                report_formatted("!absurd value of %d for bead number", index);
            return false;
        }
    }
    return true;
}

// Point at bead parameter t: the whole part picks a bead, the fraction slides towards the next
// one. Values out of range wrap around; with 120 beads, t = -0.5 floors to -1 with fraction 0.5,
// and so lies halfway between bead 119 and its successor. With no beads the result is a default
// Point.
Point bead_location(double t) {
    if (model::bead_count <= 0) return Point{};
    int i = (int)std::floor(t);
    // Taken before i is wrapped, so it stays within 0 to 1 for negative and large t too.
    const double f = t - i;
    // The remainder of a negative number is negative in C++ (-1 % 120 is -1), so the count is
    // added and the remainder taken again, giving 119.
    i = ((i % model::bead_count) + model::bead_count) % model::bead_count;
    Point p;
    // The successor comes from bead_next and not from i + 1, because the index after a component's
    // last bead need not belong to that component.
    point_lerp(p, model::bead_positions[i], model::bead_positions[model::bead_next[i]], f);
    return p;
}

// Placement shared by `object` and `knot`: position, attachment and parameter from the
// words after the name; four coordinates give a point projected each frame, whose w is
// stored in w4 (else null). False after a report.
bool placement(const CommandArgs& args, Point& position, int& attachment, double& t, bool& follows,
               std::optional<double>& w4, bool for_knot) {
    // The count includes the command word and the name: 2 means no placement, 4 an attachment with
    // its value, 5 three coordinates or `mbead` with two beads, 6 four coordinates. Other counts
    // are refused at the end.
    const int nargs = args.count();
    // These outputs are reset on every call, but position is not: it keeps the caller's value
    // unless coordinates or `mbead` set it.
    attachment = 0;
    t = 0;
    follows = false;
    w4.reset();
    if (nargs == 2) return true;
    // A position or w that is not finite would reach every frame's drawing.
    auto finite_position = [&](int count) {
        // Tests all the coordinates, w included when count is 4, before position is written, so a
        // refused command leaves it untouched.
        for (int k = 3; k < 3 + count; k++)
            if (!std::isfinite(args.real(k))) {
                report_message("!non-finite coordinate for the scenery position");
                return false;
            }
        position = Point{args.real(3), args.real(4), args.real(5)};
        return true;
    };
    if (nargs == 6) {
        if (!finite_position(4)) return false;
        w4 = args.real(6);
        return true;
    }
    if (nargs == 4) {
        // Here an unknown word is reported and ends the command, unlike in the avoidance test of
        // object_word, which asks quietly.
        attachment = attachment_of(args, 3, true);
        if (attachment < 0) return false;
        t = args.real(4);
        return check_attachment(attachment, t, for_knot);
    }
    if (nargs == 5) {
        // Must come before the coordinates are read, since `mbead A B` has the same number of
        // words as X Y Z.
        if (std::strcmp(args.word(3), "mbead") == 0) {
            const Point a = bead_location(args.real(4)), b = bead_location(args.real(5));
            // The midpoint is worked out once, now; the result is a plain position with neither an
            // attachment nor the follows mark.
            point_midpoint(position, a, b);
            print_printf("scenery located at (%f, %f, %f) midpoint of beads %.1f and %.1f\n", position.x,
                         position.y, position.z, args.real(4), args.real(5));
            return true;
        }
        if (!finite_position(3)) return false;
        // Of all the forms, only three typed coordinates set this mark; four coordinates leave it
        // false and pass w instead.
        follows = true;
        return true;
    }
    report_message("!bad use of this command");
    return false;
}

// Returns the object for a path, from the one-entry cache when path and flags both match,
// otherwise by parsing the file. Null means that the file could not be opened or parsed, and the
// cache is then empty.
EobjObject* load_object_file(const char* path) {
    // The path is compared as typed, before the extension is added, so `a` and `a.eobj` count as
    // different entries. The alpha is not compared, which is why the `alpha` word empties the
    // cache when it sets a value.
    if (cached_object && cached_path == path && cached_flags == scenery_settings.eobj_flags) {
        if (prm::Debug) print_printf("data instance of previous scenery object\n");
        return cached_object;
    }
    cached_path = path;
    std::string name = path;
    // `a` becomes `a.eobj`, while a name already ending in `.EOBJ` is kept as it is.
    if (!ends_with_ignoring_case(".eobj", name.c_str())) name += ".eobj";
    FILE* f = nullptr;
    if (!open_regular_file_on_path_quietly(name.c_str(), "r", kTextFileSizeLimit, &f)) {
        // cached_path already holds the new name while cached_object may still be the previous
        // one. Without this, asking again for the missing file would return the wrong object.
        forget_cached_eobj();
        return nullptr;
    }
    if (prm::verbose >= 2) print_printf("loading `%s'\n", name.c_str());
    EobjObject* object = parse_eobj(f, scenery_settings.eobj_flags, scenery_settings.alpha);
    std::fclose(f);
    if (object == nullptr) {
        forget_cached_eobj();
        return nullptr;
    }
    // Stored only after a successful parse, so object and flags always describe the same read.
    cached_object = object;
    cached_flags = scenery_settings.eobj_flags;
    if (scenery_settings.alpha != 1) eobj_set_alpha(*object, scenery_settings.alpha);
    // Only ever raised here: loading an object that is not solid must not clear it, as an earlier
    // solid one may still be in the list.
    if (object->flags & kEobjSolid) solid_scenery_present = 1;
    if (prm::verbose >= 4)
        print_printf("EOBJ `%s' %ssuccessfully read\n", object->name.c_str(),
                     (object->flags & kEobjSolid) ? "(ACTIVE) " : "");
    return object;
}

// ".tube": the one component's tube surface as an EOBJ object, written by the OBJ
// exporter's scenery flavour into memory and parsed with flags 6; the scenery alpha and
// the component's colour are applied. The component is drawn open for it, as the
// surface wants, and closed again afterwards: the link is left as it was.
static EobjObject* tube_as_eobj() {
    if (model::component_count != 1) {
        report_message("!only works for 1 components knots");
        return nullptr;
    }
    Component& k = model::component_table[0];
    const int32_t was_closed = k.closed;
    k.closed = 0;
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&text, &size);
    // If the stream could not be opened, the short circuit skips the exporter and written is
    // false.
    bool written = memory && write_obj_with_materials(memory, 1, nullptr);
    // A memory stream makes its buffer and size dependable only after a flush or close, so this
    // has to come before text is read.
    if (memory) std::fclose(memory);
    k.closed = was_closed;
    EobjObject* object = nullptr;
    if (written && text) object = parse_eobj_text(std::string(text, size), 6, scenery_settings.alpha);
    // The buffer of open_memstream belongs to the caller. The parser was given a copy in a
    // std::string, and freeing null is allowed if no stream was opened.
    std::free(text);
    if (!object) return nullptr;
    if (scenery_settings.alpha != 1) eobj_set_alpha(*object, scenery_settings.alpha);
    eobj_set_colour(*object, k.rgb, 0, 9999);
    return object;
}

// What `object .WORD` takes from the current link (5: its tube surface).
constexpr OptionRow<int> kLinkObjects[] = {{"comp", 1}, {"link", 2}, {"filament", 4}, {"tube", 5}};

// Handles `object` and `viewport`. The placement is checked before any object is loaded or built,
// so a bad position or attachment ends the command with the list and the cache unchanged. Then the
// first character of the name picks the source: `.` the current link, `|` the resident object,
// anything else a file.
void object_word(const CommandArgs& args) {
    const int nargs = args.count();
    if (nargs == 1) {
        report_message("!Needs a filename");
        return;
    }
    const char* path = args.word(2);
    // Has to be tested before the other names starting with a dot, which are looked up in
    // kLinkObjects. New flags also make the next load_object_file miss its cache.
    if (std::strcmp(path, ".flags") == 0 && nargs >= 3) {
        scenery_settings.eobj_flags = args.integer(3);
        print_printf("eobj flags set to %d\n", scenery_settings.eobj_flags);
        return;
    }
    if (scenery_settings.avoid && nargs >= 4) {
        const int a = attachment_of(args, 3, false);
        // Zero and -1 are both passed over, so typed coordinates, whose third word is no
        // attachment name, are never refused here. For `object NAME bead 7.5` the list is searched
        // for something at bead 7.
        if (a > 0 && scenery_something_there(a, (int)std::floor(args.real(4)))) {
            print_printf("something already attached %s %f, ignoring\n", args.word(3), args.real(4));
            return;
        }
    }
    // Recognised before placement() is called, because that function refuses a count of 3.
    const bool resident = nargs == 3 && std::strcmp(args.word(3), "resident") == 0;
    Point position;
    int attachment = 0;
    double t = 0;
    bool follows = false;
    std::optional<double> w4;
    if (resident) {
        position = Point{108, 16008, 1022};
    } else if (!placement(args, position, attachment, t, follows, w4, false)) {
        return;
    }
    EobjObject* object = nullptr;
    if (path[0] == '.') {
        // An unknown word gives 0, which builds nothing and ends in the message below.
        const int kind = match_option_row(path + 1, kLinkObjects).value_or(0);
        if (kind == 5)
            object = tube_as_eobj();
        else if (kind > 0)
            object = use_current_link_as_eobj(kind, scenery_settings.eobj_flags);
        // A bare dot means the same as `.comp`.
        if (path[1] == '\0') object = use_current_link_as_eobj(1, scenery_settings.eobj_flags);
        if (object == nullptr) {
            print_printf("Something terrible happened, can't do it!\n");
            return;
        }
        print_printf("Current link installed as scenery object\n");
    } else if (path[0] == '|') {
        // Shares the object already in memory instead of parsing a file again, so a later change
        // of its colour or alpha shows on every entity that uses it.
        object = resident_object;
        if (object == nullptr) {
            report_message("!no resident EOBJ loaded");
            return;
        }
    } else {
        object = load_object_file(path);
        if (object == nullptr) return;
    }
    if (resident) {
        print_printf("making scenery resident\n");
        // `object | resident` names the object that is resident already. Releasing it first could
        // free it just before it is used, so that case changes nothing.
        if (resident_object != object) {
            release_resident_eobj();
            resident_object = object;
            object->references++;
        }
    }
    SceneryEntity* e =
        attach_scenery_entity(object, 0, position, attachment, t, follows, w4 ? &*w4 : nullptr);
    // `viewport` shares kObject with `object` in the word table, so the typed word itself is what
    // tells them apart here.
    if (std::strcmp(args.word(1), "viewport") == 0) e->flags |= kSceneryViewport;
}

// Places a component group, given by number or name. With own_place (`oknot`) the position is
// where the group should end up; otherwise it is passed on as typed.
void knot_word(const CommandArgs& args, bool own_place) {
    if (args.count() == 1) {
        report_message("!needs an index");
        return;
    }
    const char* name = args.word(2);
    int group = args.integer(2);
    // A word starting with a digit is taken as an index, so a group whose name starts with a digit
    // can be reached only by its number.
    if (!(name[0] >= '0' && name[0] <= '9')) {
        group = index_of_group(name);
        if (group == kNoGroup) {
            report_formatted("!unknown group name `%s", name);
            return;
        }
    }
    // A typed index has not been checked yet, and component_groups[group] below relies on it being
    // in range.
    if (group < 0 || group >= (int)component_groups.size()) {
        report_formatted("!unknown group name `%s", name);
        return;
    }
    Point position;
    int attachment = 0;
    double t = 0;
    bool follows = false;
    std::optional<double> w4;
    if (!placement(args, position, attachment, t, follows, w4, true)) return;
    if (own_place) {
        // Turns the wanted place into a shift from where the group is drawn: typed (5, 0, 0) with
        // the group at (2, 0, 0) gives (3, 0, 0). With no placement words it gives the negated
        // drawn position.
        point_subtract(position, position, component_groups[group].drawn_position);
    }
    attach_scenery_entity(nullptr, group, position, attachment, t, follows, w4 ? &*w4 : nullptr);
}

// `snapshot [I | WHAT I]`: the link's picture at the attachment WHAT (any other word
// ends the command) of index I, else at the first bead of component I or of the next
// number of the snapshot counter.
void snapshot_word(const CommandArgs& args) {
    int attachment = kSceneryBeginComp;
    int index = 0;
    if (args.count() >= 3) {
        attachment = attachment_of(args, 2, false);
        if (attachment < 0) return;
        index = args.integer(3);
        if (attachment == kSceneryArclength) {
            attachment = kSceneryBead;
            // The fraction is multiplied before it is rounded: 0.25 of 120 beads is bead 30,
            // whereas args.integer(3) could not carry the fraction.
            index = (int)std::floor(args.real(3) * model::bead_count);
        }
    } else if (args.count() == 2) {
        index = args.integer(2);
    } else {
        // Repeated bare `snapshot` commands go through components 0, 1, 2 and so on.
        index = snapshot_counter++;
    }
    take_scenery_snapshot(attachment, index);
}

enum class SetWord { rotate, offset, alpha, colour, zrot, axis, scale };
constexpr OptionRow<SetWord> kSetWords[] = {
    {"rotate", SetWord::rotate},   {"offset", SetWord::offset}, {"alpha", SetWord::alpha},
    {"colour", SetWord::colour},   {"color", SetWord::colour},  {"zrot", SetWord::zrot},
    {"autorotate", SetWord::zrot}, {"axis", SetWord::axis},     {"scale", SetWord::scale},
};

// `set WORD...`: hands settings made before to every scenery entity.
void set_word(const CommandArgs& args) {
    const int nargs = args.count();
    for (int k = 2; k <= nargs; k++) {
        const std::optional<SetWord> option = args.option(k, kSetWords);
        if (!option) {
            print_printf("unknown option `%s', choose from: rotate offset alpha colour autorotate\n",
                         args.word(k));
            return;
        }
        switch (*option) {
            case SetWord::rotate:
                for (SceneryEntity* e = scenery_head; e; e = e->next)
                    e->flags = (e->flags & ~kSceneryDisplayMask) | scenery_settings.display_mode;
                break;
            case SetWord::offset:
                for (SceneryEntity* e = scenery_head; e; e = e->next) e->offset = scenery_settings.offset;
                break;
            case SetWord::alpha:
                for (SceneryEntity* e = scenery_head; e; e = e->next)
                    if (e->kind == kSceneryEobj && e->object)
                        eobj_set_alpha(*e->object, scenery_settings.alpha);
                break;
            case SetWord::colour: {
                // Without numbers the range covers everything from 0 to 2^30. One integer narrows
                // it to that index alone, two give both ends in either order: `colour 5 2` covers
                // 2 to 5.
                int lo = 0, hi = 1 << 30;
                if (k + 1 <= nargs && (args.kind(k + 1) & kKindInteger)) {
                    lo = hi = args.integer(k + 1);
                    k++;
                    if (k + 1 <= nargs && (args.kind(k + 1) & kKindInteger)) {
                        hi = args.integer(k + 1);
                        if (hi < lo) std::swap(lo, hi);
                        k++;
                    }
                }
                for (SceneryEntity* e = scenery_head; e; e = e->next)
                    if (e->kind == kSceneryEobj && e->object)
                        eobj_set_colour(*e->object, scenery_settings.colour, lo, hi);
                break;
            }
            case SetWord::zrot: {
                if (k + 4 > nargs) return;
                const double a = args.real(k + 1), b = args.real(k + 2), c = args.real(k + 3),
                             d = args.real(k + 4);
                for (SceneryEntity* e = scenery_head; e; e = e->next) {
                    // Drawn anew for each entity, so they do not turn in step unless the bounds
                    // are equal.
                    e->spin_rate = random_uniform(a, b);
                    e->spin_phase = random_uniform(c, d);
                }
                if (prm::verbose >= 2)
                    print_printf("setting scenery auto rotation to (%f, %f) * T + (%f, %f)\n", a, b, c, d);
                k += 4;
                break;
            }
            case SetWord::axis: {
                if (k + 3 > nargs) return;
                Point axis{args.real(k + 1), args.real(k + 2), args.real(k + 3)};
                const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
                // Dividing by a zero length below would put values that are not finite into every
                // entity's axis.
                if (length == 0) {
                    report_message("!can't have the zero vector as a rotation axis");
                    return;
                }
                // Kept at unit length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
                axis = Point{axis.x / length, axis.y / length, axis.z / length};
                for (SceneryEntity* e = scenery_head; e; e = e->next) e->spin_axis = axis;
                if (prm::verbose >= 2)
                    print_printf("setting scenery auto rotation axis to (%f, %f, %f)\n", axis.x, axis.y,
                                 axis.z);
                k += 3;
                break;
            }
            case SetWord::scale: break;
        }
    }
}

// The words of `scenery`, in the order they are tried.
enum SceneryWord {
    kSnapshot,
    kOn,
    kOff,
    kToggle,
    kInit,
    kDelete,
    kOffset,
    kAvoid,
    kDynamic,
    kRolling,
    kMovable,
    kSet,
    kTranslate,
    kShift,
    kRotate,
    kCull,
    kTransform,
    kSort,
    kSnsize,
    kSncyl,
    kSnluxo,
    kScale,
    kWmincr,
    kWmdecr,
    kWmsize,
    kFile,
    kVscale,
    kAlpha,
    kDscale,
    kDetach,
    kZrot,
    kSphere,
    kGroup,
    kPriority,
    kPush,
    kPop,
    kObject,
    kKnot,
    kOknot,
    kList,
    kColour,
    kOfn,
    kSave,
    kTritri,
    kTest,
};
// Rows are tried from the top, so their order is part of the command's behaviour: the handler
// resumes below `group` or `priority` when their argument count does not fit. Several spellings
// may share one value, such as `acn` and `map`.
constexpr OptionRow<SceneryWord> kSceneryWords[] = {
    {"sn", kSnsize, OptionMatch::exact},
    {"snapshot", kSnapshot},
    {"on", kOn},
    {"off", kOff},
    {"toggle", kToggle},
    {"init", kInit},
    {"delete", kDelete},
    {"offset", kOffset},
    {"avoid", kAvoid},
    {"dynamic", kDynamic},
    {"rolling", kRolling},
    {"movable", kMovable},
    {"set", kSet},
    {"translate", kTranslate},
    {"shift", kShift},
    {"rotate", kRotate},
    {"cull", kCull},
    {"transform", kTransform},
    {"sort", kSort},
    {"snsize", kSnsize},
    {"sncyl", kSncyl},
    {"snluxo", kSnluxo},
    {"scale", kScale},
    {"wmincr", kWmincr},
    {"wmdecr", kWmdecr},
    {"wmsize", kWmsize},
    {"file", kFile},
    {"vscale", kVscale},
    {"alpha", kAlpha},
    {"dscale", kDscale},
    {"detach", kDetach},
    {"zrot", kZrot},
    {"acn", kSphere},
    {"map", kSphere},
    {"group", kGroup},
    {"priority", kPriority},
    {"push", kPush},
    {"pop", kPop},
    {"object", kObject},
    {"knot", kKnot},
    {"oknot", kOknot},
    {"list", kList},
    {"colour", kColour},
    {"color", kColour},
    {"ofn", kOfn},
    {"save", kSave},
    {"tritri", kTritri},
    {"test", kTest},
    {"viewport", kObject},
};

// Runs one `scenery` command; with no word it lists the objects. In the switch, `break` leads to
// the redisplay at the end, while `return` skips it. A new case should break if it changes what is
// drawn, and return if it only prints or changes defaults for later entities.
COMMAND_HANDLER(scenery_command) {
    // Without graphics nothing happens at all, and the reset hook is not registered either.
    if (!core::graphics_on) return;
    // The hook is added on first use, and the flag keeps later commands from adding it again.
    if (!reset_hook_registered) {
        reset_hook_registered = true;
        add_reset_hook(scenery_init, "scenery", kResetHookScenery);
    }
    ScenerySettings& s = scenery_settings;
    const int count = args.count();
    std::optional<SceneryWord> word = kList;
    if (count >= 1) {
        word = args.option(1, kSceneryWords);
        // "group" and "priority" are words of the command only with exactly one value
        // after them; otherwise the rows after them are tried (a row cannot depend on
        // the number of arguments).
        if ((word == kGroup || word == kPriority) && count != 2)
            word = args.option(1, rows_after(kSceneryWords, *word));
        // Also catches the second lookup above, which may find no row after `group` or `priority`.
        if (!word) {
            refuse_option_word("!scenery: unknown option `%s'", args.word(1));
            return;
        }
    }
    switch (*word) {
        case kSnapshot: snapshot_word(args); break;
        case kOn: scenery_drawing_on = 1; break;
        case kOff: scenery_drawing_on = 0; break;
        case kToggle: scenery_drawing_on = !scenery_drawing_on; break;
        case kInit: scenery_init(); break;
        case kDelete:
            if (count == 3 && std::strcmp(args.word(2), "group") == 0) {
                delete_scenery_set(args.integer(3));
            } else {
                delete_scenery_by_name(count >= 2 ? args.word(2) : nullptr);
            }
            // The deletion may have freed the object that the cache still points to; the next load
            // must read the file again.
            forget_cached_eobj();
            break;
        case kOffset:
            if (!args.require(4, "!scenery offset needs X Y Z")) return;
            s.offset = Point{args.real(2), args.real(3), args.real(4)};
            return;
        case kAvoid: on_off_setting(s.avoid, "scenery avoidance is ", args, "on\n", "off\n"); return;
        case kDynamic:
            on_off_setting(s.dynamics, "scenery dynamics is ", args, "on\n", "off\n");
            // Relaxation reads this separate variable, so it has to be kept equal to the setting.
            scenery_dynamic_default = (unsigned char)s.dynamics;
            return;
        case kRolling:
            on_off_setting(s.rolling, "scenery rolling is ", args, "on\n", "off\n");
            // Passes the state on to the groups through the interpreter. This also runs for a bare
            // `rolling`, which sends the current state again.
            execute_command_string(s.rolling ? "group roll on" : "group roll off");
            return;
        case kMovable: s.movable = 1; return;
        case kSet: set_word(args); break;
        case kTranslate:
            if (!args.require(4, "!scenery translate needs X Y Z")) return;
            for (SceneryEntity* e = scenery_head; e; e = e->next)
                point_add_xyz(e->position, args.real(2), args.real(3), args.real(4));
            break;
        case kShift: scenery_bead_shift(count >= 2 ? args.integer(2) : 0); break;
        case kRotate: {
            if (count < 2) {
                s.display_mode = 0;
                break;
            }
            // Each mode is a bit of kSceneryDisplayMask, so `set rotate` can put it into an
            // entity's flags without touching the other bits.
            constexpr OptionRow<int> kDisplayModes[] = {{"none", 0},           {"billboard", 0x1},
                                                        {"orientation", 0x40}, {"yorientation", 0x80},
                                                        {"walk", 0x100},       {"testing", 0x200}};
            const std::optional<int> mode =
                args.option(2, kDisplayModes,
                            "!Unknown option, choose from: none  billboard  orientation  yorientation  walk");
            if (!mode) return;
            s.display_mode = *mode;
            break;
        }
        case kCull:
            if (!args.require(3, "!scenery cull needs two numbers")) return;
            scenery_cull(args.real(3));
            break;
        case kTransform: break;
        case kSort: on_off_setting(s.sort, "Snapshot sorting is ", args, "on.\n", "off.\n"); return;
        case kSnsize:
            if (count >= 2) {
                if (!view_window_can_hold_snapshot(args.integer(2))) return;
                // Sizes from 4 to 4096, both included, are accepted.
                if (args.integer(2) < 4 || args.integer(2) > 4096) {
                    report_formatted("!absurd value of %d for snapshot viewport size", args.integer(2));
                    return;
                }
                // Both are set, so that the chosen size is also the one a reset returns to.
                s.snapshot_size = s.snapshot_size_on_reset = args.integer(2);
            }
            print_printf("Scenery snapshot is %d pixels, will reset to %d pixels upon a Plexorum reset.\n",
                         s.snapshot_size, s.snapshot_size_on_reset);
            return;
        case kSncyl:
            if (count >= 2) s.snapshot_cyl_rad = args.real(2);
            print_printf("scenery snapshot cyl-rad is %f\n", s.snapshot_cyl_rad);
            return;
        case kSnluxo:
            on_off_setting(s.snapshot_luxo, "Scenery snapshot luxo mode is ", args, "on.\n", "off.\n");
            return;
        case kScale: real_setting(s.scale, "scale", args); return;
        case kWmincr: real_setting(s.grow_rate, "wmincr", args); return;
        case kWmdecr: real_setting(s.shrink_rate, "wmdecr", args); return;
        case kWmsize:
            if (!args.require(3, "!scenery wmsize needs NAME S")) return;
            scenery_set_desired_scale(args.word(2), args.real(3));
            break;
        case kFile: {
            if (!args.require(2, "!scenery file needs a file name")) return;
            FILE* f = nullptr;
            if (!open_regular_file_on_path_quietly(args.word(2), "r", kTextFileSizeLimit, &f)) {
                report_formatted("!can't open file %s", args.word(2));
                return;
            }
            std::string text;
            // This does not limit the line length: fgets returns a longer line in pieces of at
            // most 107 characters, and appending them restores it unchanged.
            char line[108];
            while (std::fgets(line, sizeof line, f)) text += line;
            std::fclose(f);
            // Parsed with fixed flags 2, not with the `.flags` setting, and without using the
            // loader's cache.
            create_scenery_from_string(text.c_str(), 2);
            break;
        }
        case kVscale: real_setting(eobj_vertex_scale, "vertex scale", args); return;
        case kAlpha:
            real_setting(s.alpha, "alpha", args);
            // The alpha is worked into the cached object when it is loaded, so a copy made with
            // the old value must not be handed out again.
            if (count >= 2) forget_cached_eobj();
            return;
        case kDscale: real_setting(s.display_scale, "display scale", args); break;
        case kDetach:
            if (!args.require(2, "!scenery detach needs a name")) return;
            scenery_detach(args.word(2));
            break;
        case kZrot:
            print_printf("%f * T + %f\n", count >= 2 ? args.real(2) : 0.0, count >= 3 ? args.real(3) : 0.0);
            return;
        case kSphere: scenery_sphere_command(args); break;
        case kGroup: s.set_key = args.integer(2); return;
        case kPriority: s.priority = args.integer(2); return;
        case kPush: pushed = PushedSettings{s.set_key, s.priority, eobj_vertex_scale, s.scale}; return;
        case kPop:
            s.set_key = pushed.set_key;
            s.priority = pushed.priority;
            eobj_vertex_scale = pushed.vertex_scale;
            s.scale = pushed.scale;
            return;
        case kObject: object_word(args); break;
        case kKnot:
        case kOknot: knot_word(args, word == kOknot); break;
        case kList: scenery_list_objects(); return;
        case kColour:
            // Three numbers or one colour word set the colour; any other count leaves it unchanged
            // and goes on to the print. Existing entities take it over only through `set colour`.
            if (count == 4) {
                s.colour[0] = args.real(2);
                s.colour[1] = args.real(3);
                s.colour[2] = args.real(4);
            } else if (count == 2) {
                Point c;
                if (!parse_colour_spec_to_point(args.word(2), &c)) return;
                s.colour[0] = c.x;
                s.colour[1] = c.y;
                s.colour[2] = c.z;
            }
            if (prm::verbose >= 2)
                print_printf("scenery EOBJ colour set to (%f, %f, %f)\n", s.colour[0], s.colour[1],
                             s.colour[2]);
            return;
        case kOfn:
            if (count >= 2) eobj_old_fancy_normals = args.integer(2) != 0;
            print_on_off("using old fancy normals: ", eobj_old_fancy_normals, "yes\n", "no\n");
            return;
        case kSave:
            if (secure_mode_refuses("writing scenery files")) return;
            scenery_save(count >= 2 ? args.word(2) : nullptr, count >= 3 ? args.word(3) : nullptr);
            return;
        case kTritri: break;
        case kTest:
            if (!args.require(7, "!scenery test needs X1 Y1 Z1 X2 Y2 Z2")) return;
            set_scenery_test_frame(Point{args.real(2), args.real(3), args.real(4)},
                                   Point{args.real(5), args.real(6), args.real(7)});
            break;
    }
    post_view_redisplay();
}

}  // namespace

// Drops the pointer without a release, as the cache took no reference. Emptying cached_object
// alone already forces the next load to read its file.
void forget_cached_eobj() {
    cached_object = nullptr;
    cached_path.clear();
}

// Gives back the reference taken when the object was made resident. Clearing the pointer
// afterwards makes a second call do nothing.
void release_resident_eobj() {
    if (resident_object) release_eobj(resident_object);
    resident_object = nullptr;
}

// Adds the resident object at position as a movable entity of the given set. New entities take
// their values from scenery_settings, so two settings are changed just for the call and put back
// after it. Returns false, with a report, when no object is resident.
bool add_resident_marker(const Point& position, int set_key) {
    if (resident_object == nullptr) {
        report_message("!no resident EOBJ loaded");
        return false;
    }
    const int movable = scenery_settings.movable, key = scenery_settings.set_key;
    scenery_settings.movable = 1;
    scenery_settings.set_key = set_key;
    attach_scenery_entity(resident_object, 0, position, 0, 0, false);
    scenery_settings.movable = movable;
    scenery_settings.set_key = key;
    return true;
}

// Three names lead to the same handler, which therefore sees the same arguments whichever is
// typed.
void register_scenery_command_word() { register_command("scenery,scen,scene", scenery_command); }
