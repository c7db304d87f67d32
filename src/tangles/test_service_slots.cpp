// Fills the developer test command's slots with the LZWE reader and the tangle zoo.
#include "devtools/test_services.h"
#include "tangles/lzwe_file.h"
#include "tangles/tfold.h"

namespace {

std::vector<std::pair<int, int>> zoo_fractions(int limit, long long skip, bool& ok, std::string& error) {
    std::vector<std::pair<int, int>> out;
    for (const TangleFraction& f : tfold_generate_fractions(limit, skip, ok)) out.emplace_back(f.p, f.q);
    if (!ok) error = tfold_error_text();
    return out;
}

}  // namespace

void register_tangle_test_services_commands() {
    TangleTestServices services;
    services.read_lzwe = read_lzwe_file;
    services.zoo_fractions = zoo_fractions;
    install_tangle_test_services(services);
}
