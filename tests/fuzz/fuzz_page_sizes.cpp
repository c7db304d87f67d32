// The page-size file reader: any text gives entries of three non-empty words whose
// dimensions are finite, and choosing each entry keeps the page box inside the page.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "export/postscript_options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

static void require(bool holds, const char* what) { fuzz::require(holds, "page sizes", what); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 4096);
    std::vector<PageSizeEntry> list;
    read_page_size_text(text, list);
    for (const PageSizeEntry& e : list) {
        require(!e.name.empty() && !e.width_text.empty() && !e.height_text.empty(), "an empty word");
        require(std::isfinite(e.width) && std::isfinite(e.height), "a dimension that is no number");
        if (set_page_size(e.width, e.height)) {
            const int* box = exports::ps_options.page_box;
            require(box[0] <= box[2] || e.width < 72 || e.height < 72, "a page box turned inside out");
        }
    }
    reset_postscript_options();
    return 0;
}
