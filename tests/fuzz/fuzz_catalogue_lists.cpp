// The two lists of the catalogue's collections from outside: "SpecialCollection.txt"
// (one file name per line) and "newcd/Manifest.txt" (lines read in pieces of at most 101
// characters). The input is the content of both files; `knot special` and `knot newcd`
// then draw from them through a load worker that only checks the names it is given.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/home.h"
#include "fuzz_support.h"
#include "io/catalogue.h"

namespace {

bool drawing_special = false;

int check_name(const char* first, LoadMode) {
    const std::string name = first;
    const bool cut = name.empty() || (name.back() != '\n' && name.back() != '\r');
    bool listed = false;
    if (drawing_special) {
        for (const auto& entry : special_collection()) listed = listed || entry.second.file == name;
    } else {
        listed = name.compare(0, 6, "newcd/") == 0 && name.size() <= 6 + 101;
    }
    if (!cut || !listed) {
        std::fprintf(stderr, "fuzz harness: the loader was given `%s'\n", name.c_str());
        std::abort();
    }
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    io::catalogue_load_worker = check_name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string path = fuzz::write_private_file("SpecialCollection.txt", data, size);
    const std::string folder = path.substr(0, path.rfind('/'));
    mkdir((folder + "/newcd").c_str(), 0700);
    fuzz::write_private_file("newcd/Manifest.txt", data, size);
    core::read_path.insert(core::read_path.begin(), folder);
    forget_special_collection();
    forget_newcd_manifest();
    fuzz::begin_input();
    for (int i = 0; i < 4; i++) {
        drawing_special = true;
        knot_command_worker(KnotRequest{"special"});
        drawing_special = false;
        knot_command_worker(KnotRequest{"newcd"});
    }
    fuzz::end_input();
    core::read_path.erase(core::read_path.begin());
    return 0;
}
