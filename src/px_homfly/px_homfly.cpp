// homfly: the HOMFLY polynomial of a link diagram.
//   homfly -stdin -quiet -px [-vars vz|az|lm]
//       reads the workbench's crossing data on standard input and writes the line
//       "The polynomial in v and z:" (or "a and z", "l and m"), then the polynomial
//   homfly -gauss FILE [-vars vz|az|lm] [-out FILE]
//       reads an extended Gauss code from FILE and writes the polynomial alone, to the
//       file of -out when given
// Bad input: a message on standard error, status 1, nothing written; usage: status 2.
#include <cstdio>
#include <cstring>
#include <string>

#include "homfly_diagram.h"
#include "homfly_polynomial.h"
#include "homfly_skein.h"

namespace {

int usage() {
    std::fputs(
        "usage: homfly -stdin [-quiet] [-px] [-vars vz|az|lm] < crossing-data\n"
        "       homfly -gauss FILE [-vars vz|az|lm] [-out FILE]\n",
        stderr);
    return 2;
}

bool read_all(FILE* f, std::string& text) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
        if (text.size() > (size_t)64 << 20) return false;
    }
    return !std::ferror(f);
}

}  // namespace

int main(int argc, char** argv) {
    bool from_stdin = false, header = false;
    const char* gauss_file = nullptr;
    const char* out_file = nullptr;
    HomflyVariables variables = HomflyVariables::vz;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (std::strcmp(a, "-stdin") == 0) {
            from_stdin = true;
        } else if (std::strcmp(a, "-quiet") == 0) {
            // nothing but the result is ever written
        } else if (std::strcmp(a, "-px") == 0) {
            header = true;
        } else if (std::strcmp(a, "-gauss") == 0 && i + 1 < argc && !gauss_file) {
            gauss_file = argv[++i];
        } else if (std::strcmp(a, "-out") == 0 && i + 1 < argc && !out_file) {
            out_file = argv[++i];
        } else if (std::strcmp(a, "-vars") == 0 && i + 1 < argc) {
            const char* w = argv[++i];
            if (std::strcmp(w, "vz") == 0)
                variables = HomflyVariables::vz;
            else if (std::strcmp(w, "az") == 0)
                variables = HomflyVariables::az;
            else if (std::strcmp(w, "lm") == 0)
                variables = HomflyVariables::lm;
            else {
                std::fprintf(stderr, "homfly: unknown variables `%s' (vz, az or lm)\n", w);
                return 2;
            }
        } else {
            return usage();
        }
    }
    if (from_stdin == (gauss_file != nullptr)) return usage();

    std::string text;
    if (from_stdin) {
        if (!read_all(stdin, text)) {
            std::fputs("homfly: cannot read the crossing data\n", stderr);
            return 1;
        }
    } else {
        FILE* f = std::fopen(gauss_file, "rb");
        const bool ok = f && read_all(f, text);
        if (f) std::fclose(f);
        if (!ok) {
            std::fprintf(stderr, "homfly: cannot read `%s'\n", gauss_file);
            return 1;
        }
    }
    HomflyDiagram diagram;
    std::string error;
    const bool read = from_stdin ? read_homfly_crossing_data(text.data(), text.size(), diagram, error)
                                 : read_homfly_gauss_code(text.data(), text.size(), diagram, error);
    if (!read) {
        std::fprintf(stderr, "homfly: bad %s: %s\n", from_stdin ? "crossing data" : "Gauss code",
                     error.c_str());
        return 1;
    }
    std::string out;
    if (header) {
        static const char* const names[] = {"v and z", "a and z", "l and m"};
        out = std::string("The polynomial in ") + names[(int)variables] + ":\n";
    }
    // The remembered diagrams live until the program ends: freeing them one by one would
    // only cost time.
    static HomflyCalculator* const calculator = new HomflyCalculator;
    out += calculator->polynomial(diagram).text(variables) + "\n";

    if (out_file) {
        FILE* f = std::fopen(out_file, "w");
        if (!f) {
            std::fprintf(stderr, "homfly: cannot write `%s'\n", out_file);
            return 1;
        }
        const bool ok = std::fputs(out.c_str(), f) >= 0;
        if (std::fclose(f) != 0 || !ok) {
            std::remove(out_file);
            std::fprintf(stderr, "homfly: cannot write `%s'\n", out_file);
            return 1;
        }
        return 0;
    }
    if (std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("homfly: cannot write the result\n", stderr);
        return 1;
    }
    return 0;
}
