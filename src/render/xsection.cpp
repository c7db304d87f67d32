/*
 * Keeps a library of named outlines with optional cap triangles and runs the `xsection` command on
 * it. Outlines enter through install_cross_section, either from other code or from the current
 * link, whose bead positions are copied, so later edits of the link do not touch the library. They
 * leave as copies, as printed text or as a new link. A component holds just the name of its
 * outline, written by `xsection use`, so replacing an entry changes what that name refers to.
 */
#include "render/xsection.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/filament.h"
#include "model/knot.h"
#include "render/extras.h"

using namespace render;

// The library, ordered by name (byte order), and the number of the next generated name.
static std::map<std::string, CrossSection> cross_sections;
static int cross_section_counter = 0;

// Exact, case-sensitive match that skips unnamed components; with duplicate names the lowest
// component number wins.
static bool match_component_name(const char* word, int* index) {
    for (int c = 0; c < model::component_count; c++)
        if (model::component_table[c].name[0] && std::strcmp(model::component_table[c].name, word) == 0) {
            *index = c;
            return true;
        }
    report_formatted("no component with name `%s'", word);
    return false;
}
static CrossSectionComponentFinder component_finder = match_component_name;

// Null brings back the exact name match, so component_finder can be called without a check.
void set_cross_section_component_finder(CrossSectionComponentFinder finder) {
    component_finder = finder ? finder : match_component_name;
}

// ", K triangle(s)" when there are more than 2 indices, then the line end.
static void print_triangle_part(const std::vector<int>& triangles) {
    if (triangles.size() > 2) {
        // Indices come in threes: 6 of them print as ", 2 triangles" and 3 as ", 1 triangle".
        const int count = (int)triangles.size() / 3;
        print_printf(", %d triangle%s", count, count == 1 ? "" : "s");
    }
    print_printf("\n");
}

void install_cross_section(const char* name, const std::vector<Point>& points,
                           const std::vector<int>& triangles) {
    // Assignment replaces the points and triangles together, so indices from an older outline of
    // the same name cannot survive.
    cross_sections[name] = CrossSection{points, triangles};
    print_printf("xsection `%s' installed with %d points", name, (int)points.size());
    print_triangle_part(triangles);
}

bool find_cross_section(const char* name, CrossSection* out) {
    auto it = cross_sections.find(name);
    if (it == cross_sections.end()) return false;
    *out = it->second;
    return true;
}

void list_cross_sections() {
    for (const auto& [name, section] : cross_sections) {
        print_printf("%s: %d points", name.c_str(), (int)section.points.size());
        print_triangle_part(section.triangles);
    }
}

// Only the points go into the new link; the cap triangles stay behind in the library.
void load_cross_section_as_link(const char* name) {
    auto it = cross_sections.find(name);
    if (it == cross_sections.end()) {
        report_formatted("!xsect `%s' not found", name);
        return;
    }
    Knot knot;
    knot.filaments.push_back(construct_filament_from_points(it->second.points, true));
    // When the knot is not accepted, the follow-up work for an edit is skipped and no redraw is
    // requested.
    if (!knot_to_scene(knot)) return;
    reset_after_edit();
    prm::dirty = 1;
}

std::vector<Point> make_circle_section(int count) {
    std::vector<Point> points;
    // Keeps a zero or negative count away from the division and from the cast in reserve.
    if (count < 1) return points;
    points.reserve((size_t)count);
    // The full turn is split evenly and the end point is not repeated: a count of 4 gives angles
    // 0, 90, 180 and 270 degrees on a circle of radius 10.
    const double step = 2 * M_PI / count;
    double angle = 0;
    for (int i = 0; i < count; i++, angle += step)
        points.push_back(Point{10 * std::cos(angle), 10 * std::sin(angle), 0});
    return points;
}

void clear_cross_sections() {
    cross_sections.clear();
    cross_section_counter = 0;
}

int cross_section_count() { return (int)cross_sections.size(); }

namespace {

// `xsection install [NAME [I J K ...]]`: the current link, one closed component of 3 to
// max_nseg beads, becomes a cross-section.
void install_current_link(CommandWord* words, const int* ints, const signed char* kinds, int nargs) {
    // All checks come before the library is touched, so a refused install leaves it unchanged.
    if (model::bead_count < 3) return report_message("!too few beads");
    if (model::bead_count > max_nseg) return report_message("!too many beads");
    if (model::component_count != 1) return report_message("!must have one component");
    if (!model::component_table[0].closed) return report_message("!component must be closed");
    char generated[32];
    // The counter advances only when no name was typed, giving xsect0, xsect1 and so on until the
    // library is cleared.
    if (nargs < 2) std::snprintf(generated, sizeof generated, "xsect%d", cross_section_counter++);
    const std::string name = nargs < 2 ? generated : words[2];
    if ((int)name.size() > kCrossSectionNameLength) {
        report_formatted("!name `%s' longer than maximum length allowed (%d)", name.c_str(),
                         kCrossSectionNameLength);
        return;
    }
    // What remains after `install` and the name. For `xsection install tri 0 1 2`, nargs is 5 and
    // index_count is 3.
    const int index_count = nargs > 2 ? nargs - 2 : 0;
    if (index_count % 3) return report_message("!number of indices must be a multiple of three");
    std::vector<int> triangles;
    for (int k = 3; k <= nargs; k++) {
        // Word k has its number and kind at k - 1, because those arrays leave out the command
        // word.
        const int value = ints[k - 1];
        // Triangle indices count from 0 within the outline. With 4 beads, 0 to 3 are accepted,
        // while 4, a negative number or a word that is not an integer ends the install.
        if (!(kinds[k - 1] & kKindInteger) || value < 0 || value >= model::bead_count) {
            report_formatted_two_ints("!illegal value of %d for index, must be from 0 to %d\n", value,
                                      model::bead_count - 1);
            return;
        }
        triangles.push_back(value);
    }
    const Component& k = model::component_table[0];
    // last_bead is inclusive, hence the + 1 for the end of the range.
    std::vector<Point> points(model::bead_positions + k.first_bead, model::bead_positions + k.last_bead + 1);
    install_cross_section(name.c_str(), points, triangles);
}

void print_cross_section(const char* name) {
    CrossSection section;
    if (!find_cross_section(name, &section)) {
        report_formatted("!xsect `%s' not found\n", name);
        return;
    }
    for (size_t i = 0; i < section.points.size(); i++) {
        const Point& p = section.points[i];
        print_printf("%d: %f %f %f\n", (int)i, p.x, p.y, p.z);
    }
    if (section.triangles.empty()) return;
    std::string line = "triangle info: ";
    char number[16];
    for (int index : section.triangles) {
        std::snprintf(number, sizeof number, " %d", index);
        line += number;
    }
    line += '\n';
    print_output_string(line);
}

// `xsection use NAME COMPONENT`: the component (number or name) is swept with NAME.
void use_cross_section(CommandWord* words, const int* ints, const signed char* kinds, int nargs) {
    if (nargs < 3) {
        print_printf("Usage: xsect use XSECT_NAME COMPONENT\n");
        print_printf("       COMPONENT can be the name or the number\n");
        return;
    }
    const char* name = words[2];
    if ((int)std::strlen(name) > kCrossSectionNameLength) {
        report_formatted("!name `%s' longer than maximum length allowed (%d)", name, kCrossSectionNameLength);
        return;
    }
    // Starting at -1 means a finder that returns true without setting the index is still refused
    // by the range test.
    int c = -1;
    // An integer is always taken as a component number, so a component whose name is an integer
    // cannot be reached by that name here.
    if (kinds[2] & kKindInteger) {
        c = ints[2];
        if (c < 0 || c >= model::component_count) {
            report_formatted_int("!bad value of %d for component number", c);
            return;
        }
    } else if (!component_finder(words[3], &c) || c < 0 || c >= model::component_count) {
        return;
    }
    // Only the name is stored and the library is not consulted, so this succeeds for a name that
    // is not installed.
    std::snprintf(model::component_table[c].cross_section, sizeof model::component_table[c].cross_section,
                  "%s", name);
    prm::dirty = 1;
}

// `xsection,xsect init | install [NAME [I J K ...]] | print NAME | list | use NAME COMPONENT |
// get NAME`
COMMAND_HANDLER(xsection_command) {
    // The order must match the option words below, since the matched position is used as the case
    // value.
    enum { kInit, kInstall, kPrint, kList, kUse, kGet };
    const int option = match_option_or_report(
        nargs >= 1 ? words[1] : "", {"init", "install", "print", "list", "use", "get"},
        "!unknown option `%s', use one of: init install list use get", nargs >= 1 ? words[1] : "");
    switch (option) {
        case kInit: clear_cross_sections(); break;
        case kInstall: install_current_link(words, ints, kinds, nargs); break;
        case kPrint: print_cross_section(nargs >= 2 ? words[2] : ""); break;
        case kList: list_cross_sections(); break;
        case kUse: use_cross_section(words, ints, kinds, nargs); break;
        case kGet:
            if (nargs < 2) return print_printf("Usage: xsect get XSECT_NAME\n");
            load_cross_section_as_link(words[2]);
            break;
        default: break;
    }
}

}  // namespace

void register_xsection_commands() { register_command("xsection,xsect", xsection_command); }
