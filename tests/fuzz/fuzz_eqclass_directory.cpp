// Equivalence-class folders from outside: the input, cut at each form feed, becomes the
// files 0.news, 1.news, ...; every class read holds members of one length only, and what
// is saved reads back the same.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "lattice/eqclass.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 16384);
    namespace fs = std::filesystem;
    // two folders inside the harness's private folder
    const fs::path base = fs::path(fuzz::write_private_file("eq.marker", data, 0)).parent_path();
    const std::string in = (base / "eq").string(), out = (base / "eq_saved").string();
    fs::remove_all(in);
    fs::remove_all(out);
    fs::create_directory(in);
    fs::create_directory(out);
    size_t start = 0;
    for (int n = 0; start <= text.size() && n < 64; ++n) {
        size_t end = text.find('\f', start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        FILE* f = std::fopen((in + "/" + std::to_string(n) + ".news").c_str(), "w");
        if (!f) break;
        std::fwrite(piece.data(), 1, piece.size(), f);
        std::fclose(f);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    fuzz::begin_input();
    lattice::eqclass_load(in);
    for (const lattice::EqClass& c : lattice::eqclasses)
        for (const std::string& m : c.members)
            fuzz::require((int)m.size() == c.length, "eqclass_directory", "a member of another length");
    const auto loaded = lattice::eqclasses;
    if (!loaded.empty() && lattice::eqclass_save(out)) {
        lattice::eqclass_load(out);
        bool same = lattice::eqclasses.size() == loaded.size();
        for (size_t i = 0; same && i < loaded.size(); ++i)
            same = lattice::eqclasses[i].members == loaded[i].members;
        fuzz::require(same, "eqclass_directory", "the saved classes read back otherwise");
    }
    lattice::eqclass_init();
    fuzz::end_input();
    return 0;
}
