// The `scenery` command: fills and changes the scenery list and its settings.
#include "scenery/scenery_command.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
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

namespace {

// The loader's cache of the last loaded file.
std::string cached_path;
int cached_flags = 0;
EobjObject* cached_object = nullptr;
EobjObject* resident_object = nullptr;
bool reset_hook_registered = false;
int snapshot_counter = 0;

struct PushedSettings {
    int set_key = 0, priority = 0;
    double vertex_scale = 1, scale = 1;
} pushed;

void print_on_off(const char* what, int on, const char* on_text, const char* off_text) {
    print_printf("%s%s", what, on ? on_text : off_text);
}

// A setting that prints its value alone and is set first with an argument.
void real_setting(double& value, const char* name, int nargs, double* doubles) {
    if (nargs >= 2) value = doubles[1];
    if (prm::verbose >= 2 || nargs < 2) print_printf("scenery %s set to %f\n", name, value);
}

void on_off_setting(int& value, const char* what, int nargs, int* ints, const char* on, const char* off) {
    if (nargs >= 2) value = ints[1] != 0;
    print_on_off(what, value, on, off);
}

// Attachment word of `object` and `knot`; -1 after the report.
int attachment_of(const char* word, bool report) {
    const int k = match_option(word, {"bcomp", "ecomp", "cmcomp", "bead", "arclength", "txt"});
    static const int bits[] = {kSceneryBeginComp, kSceneryEndComp,   kSceneryCentreComp,
                               kSceneryBead,      kSceneryArclength, kSceneryTxt};
    if (k < 0) {
        if (report) report_message("!Unknown option, try one of:  bead  bcomp  ecomp  arclength  txt");
        return -1;
    }
    return bits[k];
}

// Checks the index of an attachment; converts arclength to a bead parameter.
bool check_attachment(int& attachment, double& t, bool for_knot) {
    if (attachment == kSceneryArclength) {
        t *= bead_count;
        attachment = kSceneryBead;
    }
    const int index = (int)std::floor(t);
    if (attachment == kSceneryBeginComp || attachment == kSceneryEndComp ||
        attachment == kSceneryCentreComp) {
        if (index < 0 || index > component_count) {
            if (for_knot)
                report_message("!illegal value for component number");
            else
                report_formatted("!ridiculous value of %d for component number", index);
            return false;
        }
    } else if (attachment == kSceneryBead) {
        if (index < 0 || index > bead_count) {
            if (for_knot)
                report_message("!illegal value for bead number");
            else
                report_formatted("!absurd value of %d for bead number", index);
            return false;
        }
    }
    return true;
}

Point bead_location(double t) {
    if (bead_count <= 0) return Point{};
    int i = (int)std::floor(t);
    const double f = t - i;
    i = ((i % bead_count) + bead_count) % bead_count;
    Point p;
    point_lerp(p, bead_positions[i], bead_positions[bead_next[i]], f);
    return p;
}

// Placement shared by `object` and `knot`: position, attachment and parameter from the
// words after the name; four coordinates give a point projected each frame, whose w is
// stored in w4 (else null). False after a report.
bool placement(CommandWord* words, double* doubles, int nargs, Point& position, int& attachment, double& t,
               bool& follows, const double*& w4, bool for_knot) {
    attachment = 0;
    t = 0;
    follows = false;
    w4 = nullptr;
    if (nargs == 2) return true;
    // A position or w that is not finite would reach every frame's drawing.
    auto finite_position = [&](int count) {
        for (int k = 2; k < 2 + count; k++)
            if (!std::isfinite(doubles[k])) {
                report_message("!non-finite coordinate for the scenery position");
                return false;
            }
        position = Point{doubles[2], doubles[3], doubles[4]};
        return true;
    };
    if (nargs == 6) {
        if (!finite_position(4)) return false;
        w4 = &doubles[5];
        return true;
    }
    if (nargs == 4) {
        attachment = attachment_of(words[3], true);
        if (attachment < 0) return false;
        t = doubles[3];
        return check_attachment(attachment, t, for_knot);
    }
    if (nargs == 5) {
        if (std::strcmp(words[3], "mbead") == 0) {
            const Point a = bead_location(doubles[3]), b = bead_location(doubles[4]);
            point_midpoint(position, a, b);
            print_printf("scenery located at (%f, %f, %f) midpoint of beads %.1f and %.1f\n", position.x,
                         position.y, position.z, doubles[3], doubles[4]);
            return true;
        }
        if (!finite_position(3)) return false;
        follows = true;
        return true;
    }
    report_message("!bad use of this command");
    return false;
}

EobjObject* load_object_file(const char* path) {
    if (cached_object && cached_path == path && cached_flags == scenery_settings.eobj_flags) {
        if (prm::Debug) print_printf("data instance of previous scenery object\n");
        return cached_object;
    }
    cached_path = path;
    std::string name = path;
    if (!ends_with_ignoring_case(".eobj", name.c_str())) name += ".eobj";
    FILE* f = nullptr;
    if (!open_regular_file_on_path_quietly(name.c_str(), "r", kTextFileSizeLimit, &f)) {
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
    cached_object = object;
    cached_flags = scenery_settings.eobj_flags;
    if (scenery_settings.alpha != 1) eobj_set_alpha(*object, scenery_settings.alpha);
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
    if (component_count != 1) {
        report_message("!only works for 1 components knots");
        return nullptr;
    }
    Component& k = component_table[0];
    const int32_t was_closed = k.closed;
    k.closed = 0;
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&text, &size);
    bool written = memory && write_obj_with_materials(memory, 1, nullptr);
    if (memory) std::fclose(memory);
    k.closed = was_closed;
    EobjObject* object = nullptr;
    if (written && text) object = parse_eobj_text(std::string(text, size), 6, scenery_settings.alpha);
    std::free(text);
    if (!object) return nullptr;
    if (scenery_settings.alpha != 1) eobj_set_alpha(*object, scenery_settings.alpha);
    eobj_set_colour(*object, k.rgb, 0, 9999);
    return object;
}

void object_word(CommandWord* words, int* ints, double* doubles, int nargs) {
    if (nargs == 1) {
        report_message("!Needs a filename");
        return;
    }
    const char* path = words[2];
    if (std::strcmp(path, ".flags") == 0 && nargs >= 3) {
        scenery_settings.eobj_flags = ints[2];
        print_printf("eobj flags set to %d\n", scenery_settings.eobj_flags);
        return;
    }
    if (scenery_settings.avoid && nargs >= 4) {
        const int a = attachment_of(words[3], false);
        if (a > 0 && scenery_something_there(a, (int)std::floor(doubles[3]))) {
            print_printf("something already attached %s %f, ignoring\n", words[3], doubles[3]);
            return;
        }
    }
    const bool resident = nargs == 3 && std::strcmp(words[3], "resident") == 0;
    Point position;
    int attachment = 0;
    double t = 0;
    bool follows = false;
    const double* w4 = nullptr;
    if (resident) {
        position = Point{108, 16008, 1022};
    } else if (!placement(words, doubles, nargs, position, attachment, t, follows, w4, false)) {
        return;
    }
    EobjObject* object = nullptr;
    if (path[0] == '.') {
        const int kind = match_option(path + 1, {"comp", "link", "filament", "tube"});
        static const int kinds[] = {1, 2, 4, 5};
        if (kind >= 0 && kinds[kind] == 5)
            object = tube_as_eobj();
        else if (kind >= 0)
            object = use_current_link_as_eobj(kinds[kind], scenery_settings.eobj_flags);
        if (path[1] == '\0') object = use_current_link_as_eobj(1, scenery_settings.eobj_flags);
        if (object == nullptr) {
            print_printf("Something terrible happened, can't do it!\n");
            return;
        }
        print_printf("Current link installed as scenery object\n");
    } else if (path[0] == '|') {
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
        if (resident_object != object) {
            release_resident_eobj();
            resident_object = object;
            object->references++;
        }
    }
    SceneryEntity* e = attach_scenery_entity(object, 0, position, attachment, t, follows, w4);
    if (std::strcmp(words[1], "viewport") == 0) e->flags |= kSceneryViewport;
}

void knot_word(CommandWord* words, int* ints, double* doubles, int nargs, bool own_place) {
    if (nargs == 1) {
        report_message("!needs an index");
        return;
    }
    int group = ints[1];
    if (!(words[2][0] >= '0' && words[2][0] <= '9')) {
        group = index_of_group(words[2]);
        if (group == kNoGroup) {
            report_formatted("!unknown group name `%s", words[2]);
            return;
        }
    }
    if (group < 0 || group >= (int)component_groups.size()) {
        report_formatted("!unknown group name `%s", words[2]);
        return;
    }
    Point position;
    int attachment = 0;
    double t = 0;
    bool follows = false;
    const double* w4 = nullptr;
    if (!placement(words, doubles, nargs, position, attachment, t, follows, w4, true)) return;
    if (own_place) {
        point_subtract(position, position, component_groups[group].drawn_position);
    }
    attach_scenery_entity(nullptr, group, position, attachment, t, follows, w4);
}

// `snapshot [I | WHAT I]`: the link's picture at the attachment WHAT (any other word
// ends the command) of index I, else at the first bead of component I or of the next
// number of the snapshot counter.
void snapshot_word(CommandWord* words, int* ints, double* doubles, int nargs) {
    int attachment = kSceneryBeginComp;
    int index = 0;
    if (nargs >= 3) {
        attachment = attachment_of(words[2], false);
        if (attachment < 0) return;
        index = ints[2];
        if (attachment == kSceneryArclength) {
            attachment = kSceneryBead;
            index = (int)std::floor(doubles[2] * bead_count);
        }
    } else if (nargs == 2) {
        index = ints[1];
    } else {
        index = snapshot_counter++;
    }
    take_scenery_snapshot(attachment, index);
}

void set_word(CommandWord* words, int* ints, double* doubles, signed char* kinds, int nargs) {
    for (int k = 2; k <= nargs; k++) {
        const int option = match_option(words[k], {"rotate", "offset", "alpha", "colour", "color", "zrot",
                                                   "autorotate", "axis", "scale"});
        switch (option) {
            case 0:
                for (SceneryEntity* e = scenery_head; e; e = e->next)
                    e->flags = (e->flags & ~kSceneryDisplayMask) | scenery_settings.display_mode;
                break;
            case 1:
                for (SceneryEntity* e = scenery_head; e; e = e->next) e->offset = scenery_settings.offset;
                break;
            case 2:
                for (SceneryEntity* e = scenery_head; e; e = e->next)
                    if (e->kind == kSceneryEobj && e->object)
                        eobj_set_alpha(*e->object, scenery_settings.alpha);
                break;
            case 3:
            case 4: {
                int lo = 0, hi = 1 << 30;
                if (k + 1 <= nargs && (kinds[k] & kKindInteger)) {
                    lo = hi = ints[k];
                    k++;
                    if (k + 1 <= nargs && (kinds[k] & kKindInteger)) {
                        hi = ints[k];
                        if (hi < lo) std::swap(lo, hi);
                        k++;
                    }
                }
                for (SceneryEntity* e = scenery_head; e; e = e->next)
                    if (e->kind == kSceneryEobj && e->object)
                        eobj_set_colour(*e->object, scenery_settings.colour, lo, hi);
                break;
            }
            case 5:
            case 6: {
                if (k + 4 > nargs) return;
                const double a = doubles[k], b = doubles[k + 1], c = doubles[k + 2], d = doubles[k + 3];
                for (SceneryEntity* e = scenery_head; e; e = e->next) {
                    e->spin_rate = random_uniform(a, b);
                    e->spin_phase = random_uniform(c, d);
                }
                if (prm::verbose >= 2)
                    print_printf("setting scenery auto rotation to (%f, %f) * T + (%f, %f)\n", a, b, c, d);
                k += 4;
                break;
            }
            case 7: {
                if (k + 3 > nargs) return;
                Point axis{doubles[k], doubles[k + 1], doubles[k + 2]};
                const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
                if (length == 0) {
                    report_message("!can't have the zero vector as a rotation axis");
                    return;
                }
                axis = Point{axis.x / length, axis.y / length, axis.z / length};
                for (SceneryEntity* e = scenery_head; e; e = e->next) e->spin_axis = axis;
                if (prm::verbose >= 2)
                    print_printf("setting scenery auto rotation axis to (%f, %f, %f)\n", axis.x, axis.y,
                                 axis.z);
                k += 3;
                break;
            }
            case 8: break;
            default:
                print_printf("unknown option `%s', choose from: rotate offset alpha colour autorotate\n",
                             words[k]);
                return;
        }
    }
}

constexpr const char* kWords[] = {
    "snapshot",  "on",      "off",      "toggle", "init",      "delete", "offset", "avoid",
    "dynamic",   "rolling", "movable",  "set",    "translate", "shift",  "rotate", "cull",
    "transform", "sort",    "snsize",   "sncyl",  "snluxo",    "scale",  "wmincr", "wmdecr",
    "wmsize",    "file",    "vscale",   "alpha",  "dscale",    "detach", "zrot",   "acn",
    "map",       "group",   "priority", "push",   "pop",       "object", "knot",   "oknot",
    "list",      "colour",  "color",    "ofn",    "save",      "tritri", "test",   "viewport"};

int sub_word(const char* word, int nargs) {
    if (std::strcmp(word, "sn") == 0) return 18;
    for (int i = 0; i < (int)(sizeof kWords / sizeof kWords[0]); i++) {
        if ((i == 33 || i == 34) && nargs != 2) continue;
        if (is_abbreviation_of(word, kWords[i])) return i;
    }
    return -1;
}

COMMAND_HANDLER(scenery_command) {
    if (!graphics_on) return;
    if (!reset_hook_registered) {
        reset_hook_registered = true;
        add_reset_hook(scenery_init, "scenery");
    }
    ScenerySettings& s = scenery_settings;
    const int word = nargs < 1 ? 40 : sub_word(words[1], nargs);
    switch (word) {
        case 0: snapshot_word(words, ints, doubles, nargs); break;
        case 1: scenery_drawing_on = 1; break;
        case 2: scenery_drawing_on = 0; break;
        case 3: scenery_drawing_on = !scenery_drawing_on; break;
        case 4: scenery_init(); break;
        case 5:
            if (nargs == 3 && std::strcmp(words[2], "group") == 0) {
                delete_scenery_set(ints[2]);
            } else {
                delete_scenery_by_name(nargs >= 2 ? words[2] : nullptr);
            }
            forget_cached_eobj();
            break;
        case 6:
            if (!require_arguments(nargs, 4, "!scenery offset needs X Y Z")) return;
            s.offset = Point{doubles[1], doubles[2], doubles[3]};
            return;
        case 7: on_off_setting(s.avoid, "scenery avoidance is ", nargs, ints, "on\n", "off\n"); return;
        case 8:
            on_off_setting(s.dynamics, "scenery dynamics is ", nargs, ints, "on\n", "off\n");
            scenery_dynamic_default = (unsigned char)s.dynamics;
            return;
        case 9:
            on_off_setting(s.rolling, "scenery rolling is ", nargs, ints, "on\n", "off\n");
            execute_command_string(s.rolling ? "group roll on" : "group roll off");
            return;
        case 10: s.movable = 1; return;
        case 11: set_word(words, ints, doubles, kinds, nargs); break;
        case 12:
            if (!require_arguments(nargs, 4, "!scenery translate needs X Y Z")) return;
            for (SceneryEntity* e = scenery_head; e; e = e->next)
                point_add_xyz(e->position, doubles[1], doubles[2], doubles[3]);
            break;
        case 13: scenery_bead_shift(nargs >= 2 ? ints[1] : 0); break;
        case 14: {
            if (nargs < 2) {
                s.display_mode = 0;
                break;
            }
            const int k = match_option(
                words[2], {"none", "billboard", "orientation", "yorientation", "walk", "testing"});
            static const int modes[] = {0, 0x1, 0x40, 0x80, 0x100, 0x200};
            if (k < 0) {
                report_message(
                    "!Unknown option, choose from: none  billboard  orientation  yorientation  walk");
                return;
            }
            s.display_mode = modes[k];
            break;
        }
        case 15:
            if (!require_arguments(nargs, 3, "!scenery cull needs two numbers")) return;
            scenery_cull(doubles[2]);
            break;
        case 16: break;
        case 17: on_off_setting(s.sort, "Snapshot sorting is ", nargs, ints, "on.\n", "off.\n"); return;
        case 18:
            if (nargs >= 2) {
                if (!view_window_can_hold_snapshot(ints[1])) return;
                if (ints[1] < 4 || ints[1] > 4096) {
                    report_formatted("!absurd value of %d for snapshot viewport size", ints[1]);
                    return;
                }
                s.snapshot_size = s.snapshot_size_on_reset = ints[1];
            }
            print_printf("Scenery snapshot is %d pixels, will reset to %d pixels upon a Plexorum reset.\n",
                         s.snapshot_size, s.snapshot_size_on_reset);
            return;
        case 19:
            if (nargs >= 2) s.snapshot_cyl_rad = doubles[1];
            print_printf("scenery snapshot cyl-rad is %f\n", s.snapshot_cyl_rad);
            return;
        case 20:
            on_off_setting(s.snapshot_luxo, "Scenery snapshot luxo mode is ", nargs, ints, "on.\n", "off.\n");
            return;
        case 21: real_setting(s.scale, "scale", nargs, doubles); return;
        case 22: real_setting(s.grow_rate, "wmincr", nargs, doubles); return;
        case 23: real_setting(s.shrink_rate, "wmdecr", nargs, doubles); return;
        case 24:
            if (!require_arguments(nargs, 3, "!scenery wmsize needs NAME S")) return;
            scenery_set_desired_scale(words[2], doubles[2]);
            break;
        case 25: {
            if (!require_arguments(nargs, 2, "!scenery file needs a file name")) return;
            FILE* f = nullptr;
            if (!open_regular_file_on_path_quietly(words[2], "r", kTextFileSizeLimit, &f)) {
                report_formatted("!can't open file %s", words[2]);
                return;
            }
            std::string text;
            char line[108];
            while (std::fgets(line, sizeof line, f)) text += line;
            std::fclose(f);
            create_scenery_from_string(text.c_str(), 2);
            break;
        }
        case 26: real_setting(eobj_vertex_scale, "vertex scale", nargs, doubles); return;
        case 27:
            real_setting(s.alpha, "alpha", nargs, doubles);
            if (nargs >= 2) forget_cached_eobj();
            return;
        case 28: real_setting(s.display_scale, "display scale", nargs, doubles); break;
        case 29:
            if (!require_arguments(nargs, 2, "!scenery detach needs a name")) return;
            scenery_detach(words[2]);
            break;
        case 30:
            print_printf("%f * T + %f\n", nargs >= 2 ? doubles[1] : 0.0, nargs >= 3 ? doubles[2] : 0.0);
            return;
        case 31:
        case 32: scenery_sphere_command(words, ints, doubles, nargs); break;
        case 33: s.set_key = ints[1]; return;
        case 34: s.priority = ints[1]; return;
        case 35: pushed = PushedSettings{s.set_key, s.priority, eobj_vertex_scale, s.scale}; return;
        case 36:
            s.set_key = pushed.set_key;
            s.priority = pushed.priority;
            eobj_vertex_scale = pushed.vertex_scale;
            s.scale = pushed.scale;
            return;
        case 37:
        case 47: object_word(words, ints, doubles, nargs); break;
        case 38:
        case 39: knot_word(words, ints, doubles, nargs, word == 39); break;
        case 40: scenery_list_objects(); return;
        case 41:
        case 42:
            if (nargs == 4) {
                s.colour[0] = doubles[1];
                s.colour[1] = doubles[2];
                s.colour[2] = doubles[3];
            } else if (nargs == 2) {
                Point c;
                if (!parse_colour_spec_to_point(words[2], &c)) return;
                s.colour[0] = c.x;
                s.colour[1] = c.y;
                s.colour[2] = c.z;
            }
            if (prm::verbose >= 2)
                print_printf("scenery EOBJ colour set to (%f, %f, %f)\n", s.colour[0], s.colour[1],
                             s.colour[2]);
            return;
        case 43:
            if (nargs >= 2) eobj_old_fancy_normals = ints[1] != 0;
            print_on_off("using old fancy normals: ", eobj_old_fancy_normals, "yes\n", "no\n");
            return;
        case 44:
            if (secure_mode_refuses("writing scenery files")) return;
            scenery_save(nargs >= 2 ? words[2] : nullptr, nargs >= 3 ? words[3] : nullptr);
            return;
        case 45: break;
        case 46:
            if (!require_arguments(nargs, 7, "!scenery test needs X1 Y1 Z1 X2 Y2 Z2")) return;
            set_scenery_test_frame(Point{doubles[1], doubles[2], doubles[3]},
                                   Point{doubles[4], doubles[5], doubles[6]});
            break;
        default: report_formatted("!scenery: unknown option `%s'", words[1]); return;
    }
    post_view_redisplay();
}

}  // namespace

void forget_cached_eobj() {
    cached_object = nullptr;
    cached_path.clear();
}

void release_resident_eobj() {
    if (resident_object) release_eobj(resident_object);
    resident_object = nullptr;
}

void register_scenery_command_word() { register_command("scenery,scen,scene", scenery_command); }
