// The base model reader of `dna base INDEX FILE`: the input is the file's content. Every
// step it keeps is one of the six known letters, and no more steps than lines.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "dna/base_models.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return 0;
    fuzz::begin_input();
    const dna::BaseModel model = read_base_model(f);
    std::fclose(f);
    size_t lines = 1;
    for (uint8_t c : bytes) lines += c == '\n';
    fuzz::require(model.size() <= lines, "base model reader", "more steps than lines");
    for (const dna::BaseStep& s : model) {
        const bool known =
            s.op == 'P' || s.op == 'p' || s.op == 'a' || s.op == 'r' || s.op == 's' || s.op == 't';
        fuzz::require(known, "base model reader", "a step of an unknown letter");
    }
    fuzz::end_input();
    return 0;
}
