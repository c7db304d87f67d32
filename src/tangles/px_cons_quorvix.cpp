// PX-cons-Quorvix, the constructor program of the tangle-equation solver's legacy route.
// Its command line is the constructor protocol's: the program, the temporary base name,
// the run counter, then the solver's marker number and its twelve values (A, B, Z, V, f1,
// g1, f2, g2, N, i, j, flags). It answers with the solver's command lines, or with an echo
// of the error when the solve queued none.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tangles/quorvix_solver.h"
#include "tangles/rational.h"
#include "tangles/tsolver_command.h"

int main(int argc, char** argv) {
    std::printf("%% Plexorum\n");
    if (argc < 16 || std::strtol(argv[3], nullptr, 10) != kQuorvixConstructorMarker) {
        std::printf("echo *** the Quorvix constructor needs its marker number and twelve values\n");
        return 0;
    }
    std::vector<int> values;
    for (int k = 4; k < 16; k++) values.push_back(int(std::strtol(argv[k], nullptr, 10)));
    std::fflush(stdout);
    const bool ok = SolveFromParameters(values);
    const std::vector<std::string>& lines = solver_command_lines();
    if (lines.empty() && !ok) std::printf("echo %s\n", tangles::solver_error_text.c_str());
    for (const std::string& line : lines) std::printf("%s%s", line.c_str(), line.ends_with('\n') ? "" : "\n");
    return 0;
}
