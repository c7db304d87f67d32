// PX-cons-lsys, the L-system constructor of the legacy `lsys` engine. Its command line is
// the constructor protocol's: the program, the temporary base name, the run counter, then
// the mode, the L-system identification number, the generations, delta and alpha and,
// unless the mode is odd (two-pass), the axiom followed by pairs of a rule character and
// its replacement. It rewrites and draws the L-system, writes the drawing as a plain
// coordinate file under the base name and answers "load FILE". Two-pass: run 0 asks the
// workbench for the rules file BASE.pxs ("lsys rules BASE", then "% run again"), run 1
// reads it (the axiom on its first line, then "C REPLACEMENT" a line) and draws.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "lsystem_core.h"
#include "rules_file.h"

namespace {

// The number the legacy engine sends second; any other number gets no drawing.
constexpr long kIdentificationNumber = 314159265;
// Productions longer than this are not drawn (the workbench's default size limit).
constexpr long long kSizeLimit = 1222333;
// The drawing's limits: the link is loaded into the workbench, which grows its store.
constexpr int kEdgeLimit = 1000000, kFilamentLimit = 100000;

struct Vec {
    double x, y, z;
};

void echo(const std::string& text) { std::printf("echo *** %s\n", text.c_str()); }

// The rules file at path (at most a megabyte).
bool read_rules_file(const std::string& path, LSystemText& l) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text(1 << 20, '\0');
    in.read(text.data(), (std::streamsize)text.size());
    text.resize((size_t)in.gcount());
    return parse_rules_text(text, l);
}

int draw(const std::string& base, const LSystemText& l, long long generations, double delta, double alpha) {
    std::string production;
    if (!lsystem_core::rewrite(l.axiom, l.rules, kSizeLimit, generations, production)) {
        echo("production exceeds size limit (" + std::to_string(kSizeLimit) + ")");
        return 0;
    }
    lsystem_core::Turtle<Vec> turtle;
    turtle.edge_limit = kEdgeLimit, turtle.filament_limit = kFilamentLimit;
    lsystem_core::walk_turtle(turtle, production, alpha, delta);
    if (!turtle.success || turtle.edges == 0 || turtle.lines.empty()) {
        echo(turtle.error.empty() ? std::string("the L-system draws nothing") : turtle.error);
        return 0;
    }
    const std::string file = base + "-lsys.txt";
    std::ofstream out(file, std::ios::binary);
    char text[128];
    for (const std::vector<Vec>& line : turtle.lines) {
        // a polyline whose ends meet is closed, as the workbench's own turtle closes it
        const Vec &a = line.front(), &b = line.back();
        const bool closed = line.size() > 2 && a.x == b.x && a.y == b.y && a.z == b.z;
        out << (closed ? "% closed\n" : "% open\n");
        for (size_t k = 0; k + (closed ? 1 : 0) < line.size(); k++) {
            std::snprintf(text, sizeof text, "%.17g %.17g %.17g\n", line[k].x, line[k].y, line[k].z);
            out << text;
        }
    }
    out.close();
    if (!out) {
        echo("the L-system constructor can't write " + file);
        return 0;
    }
    std::printf("load %s\n", file.c_str());
    std::printf("centre\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("%% Plexorum\n");
    if (argc < 8) {
        echo(
            "the L-system constructor needs a base name, a run number, a mode, the identification number, "
            "generations, delta and alpha");
        return 0;
    }
    const std::string base = argv[1];
    const long run = std::strtol(argv[2], nullptr, 10);
    const int mode = std::atoi(argv[3]);
    if (std::strtol(argv[4], nullptr, 10) != kIdentificationNumber) {
        echo("the L-system constructor was given the wrong identification number");
        return 0;
    }
    if (mode & (4 | 8)) {
        echo("NEWS words are not available yet");
        return 0;
    }
    const long long generations = std::strtoll(argv[5], nullptr, 10);
    const double delta = std::strtod(argv[6], nullptr), alpha = std::strtod(argv[7], nullptr);
    LSystemText l;
    if (mode & 1) {
        if (run == 0) {
            std::printf("lsys rules %s\n", base.c_str());
            std::printf("%% run again\n");
            return 0;
        }
        if (!read_rules_file(base + ".pxs", l)) {
            echo("the L-system constructor can't read " + base + ".pxs");
            return 0;
        }
    } else {
        if (argc < 9) {
            echo("the L-system constructor needs an axiom");
            return 0;
        }
        l.axiom = argv[8];
        for (int k = 9; k + 1 < argc; k += 2)
            if (std::strlen(argv[k]) == 1) l.rules[argv[k][0]] = argv[k + 1];
    }
    return draw(base, l, generations, delta, alpha);
}
