// The HOMFLY program's reader of extended Gauss codes. An accepted diagram of a few
// crossings also goes through the polynomial (see px_homfly_checks.h).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "homfly_diagram.h"
#include "px_homfly_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HomflyDiagram diagram;
    std::string error;
    if (!read_homfly_gauss_code(reinterpret_cast<const char*>(data), size, diagram, error)) {
        if (error.empty() || diagram.crossings() != 0) std::abort();
        return 0;
    }
    check_homfly_diagram(diagram);
    return 0;
}
