// PX-cons-diagram-ARCH, the diagram constructor that `diagram` runs. Its command line is the
// constructor protocol's: the program, the temporary base name, the run counter, then the
// diagram access number, the mode (1 relax, 2 align), the refine level and the DT code's
// numbers. It answers with command lines: the knot file it wrote is loaded, then refined,
// relaxed and aligned as asked. A code no planar diagram realises is reported with an echo.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dt_diagram.h"
#include "start_polygon.h"

namespace {

// The number `diagram` sends first; any other number gets no diagram.
constexpr long kDiagramAccessNumber = 271828182;

void echo(const std::string& text) { std::printf("echo *** %s\n", text.c_str()); }

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("%% Plexorum\n");
    if (argc < 7) {
        echo(
            "the diagram constructor needs a base name, a run number, the access number, a mode, a "
            "refine level and a DT code");
        return 0;
    }
    const std::string base = argv[1];
    if (std::strtol(argv[3], nullptr, 10) != kDiagramAccessNumber) {
        echo("the diagram constructor was given the wrong access number");
        return 0;
    }
    const int mode = std::atoi(argv[4]);
    const int refine = std::atoi(argv[5]);
    const std::vector<std::string> words(argv + 6, argv + argc);
    std::vector<int> dt;
    std::vector<PdCrossing> pd;
    std::string error;
    if (!parse_dt_words(words, dt, error)) {
        echo("DT code " + joined(words) + " is not a DT code: " + error);
        return 0;
    }
    Diagram diagram;
    TutteDrawing drawing;
    StartPolygon polygon;
    if (!dt_to_pd(dt, pd, error)) {
        if (error == kNotRealisable)
            echo("DT code " + joined(words) + " is not realisable");
        else
            echo("DT code " + joined(words) + " could not be drawn: " + error);
        return 0;
    }
    if (!analyse_pd_code(pd, diagram, error) || !tutte_drawing(diagram, drawing, error) ||
        !build_start_polygon(diagram, drawing, polygon, error)) {
        echo("DT code " + joined(words) + " could not be drawn: " + error);
        return 0;
    }
    const std::string file = base + "-diagram.txt";
    std::ofstream out(file, std::ios::binary);
    out << plain_coordinates(polygon);
    out.close();
    if (!out) {
        echo("the diagram constructor can't write " + file);
        return 0;
    }
    std::printf("load %s\n", file.c_str());
    if (refine > 2) std::printf("refine %d\n", refine);
    if (mode & 1) std::printf("ago 250\n");
    if (mode & 2) std::printf("align axes\n");
    return 0;
}
