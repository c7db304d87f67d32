// The reader of the diagram constructor: the DT code's words on its command line (here
// words split at blanks) and the SnapPy letter form. An accepted code of at most a dozen
// crossings also goes through the DT step, and an accepted diagram through the drawing.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "dt_diagram.h"
#include "start_polygon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<int> dt;
    std::string error;
    const bool accepted = parse_dt_words(words, dt, error) || parse_dt_letters(text, dt, error);
    if (!accepted) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (dt.size() > 12) return 0;
    std::vector<PdCrossing> pd;
    if (!dt_to_pd(dt, pd, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (pd.size() != dt.size()) std::abort();
    Diagram d;
    TutteDrawing t;
    StartPolygon polygon;
    if (analyse_pd_code(pd, d, error) && tutte_drawing(d, t, error))
        build_start_polygon(d, t, polygon, error);
    return 0;
}
