// PX-alex: the Alexander polynomial of a knot diagram read on standard input (the
// crossing data of alexander_input.h).
//   PX-alex -numeric N   one line, |Delta(N)|
//   PX-alex -maple       Maple input printing "Plexorum poly is ..." and "Plexorum Det = ..."
//   PX-alex -mathm       the same for Mathematica
//   PX-alex              the polynomial in t, its coefficients and the determinant
// Bad input or arguments: a message on standard error and exit status 1 (2 for usage).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "alexander_input.h"
#include "alexander_polynomial.h"

namespace {

int usage() {
    std::fputs("usage: PX-alex [-numeric N | -maple | -mathm] < crossing-data\n", stderr);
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
    enum class Mode { plain, numeric, maple, mathematica } mode = Mode::plain;
    long value = 0;
    if (argc == 3 && std::strcmp(argv[1], "-numeric") == 0) {
        char* end = nullptr;
        errno = 0;
        value = std::strtol(argv[2], &end, 10);
        if (errno || end == argv[2] || *end) {
            std::fprintf(stderr, "PX-alex: `%s' is no integer\n", argv[2]);
            return 2;
        }
        mode = Mode::numeric;
    } else if (argc == 2 && std::strcmp(argv[1], "-maple") == 0) {
        mode = Mode::maple;
    } else if (argc == 2 && std::strcmp(argv[1], "-mathm") == 0) {
        mode = Mode::mathematica;
    } else if (argc != 1) {
        return usage();
    }

    std::string text;
    if (!read_all(stdin, text)) {
        std::fputs("PX-alex: cannot read the crossing data\n", stderr);
        return 1;
    }
    AlexanderInput input;
    std::string error;
    if (!read_alexander_input(text.data(), text.size(), input, error)) {
        std::fprintf(stderr, "PX-alex: bad crossing data: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> poly = alexander_polynomial(input);
    std::string out;
    switch (mode) {
        case Mode::numeric: out = alexander_absolute_value(poly, value) + "\n"; break;
        case Mode::maple: out = alexander_algebra_input(poly, true); break;
        case Mode::mathematica: out = alexander_algebra_input(poly, false); break;
        case Mode::plain:
            out = "Delta(t) = " + alexander_polynomial_text(poly) + "\ncoefficients:";
            for (const std::string& c : poly) out += " " + c;
            out += "\ndeterminant: " + alexander_absolute_value(poly, -1) + "\n";
            break;
    }
    if (std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("PX-alex: cannot write the result\n", stderr);
        return 1;
    }
    return 0;
}
