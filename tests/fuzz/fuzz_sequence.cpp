// The sequence readers: a file of many knots, read knot by knot onto the link and read
// whole into knots for a zoo. The first byte chooses the kind by the start it puts in
// front of the rest (each start is a good first knot of its kind, or the kind's mark):
// 0 packed lattice records, 1 knot files, 2 walks of step codes, 3 short paths,
// 4 3-D text, 5 text lattice lines; bit 3 also lowers the text lattice's value limit.
// A small link is in place first; after every step the store must be consistent.
#include <cstdint>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "fuzz_support.h"
#include "io/sequence.h"
#include "model/knot.h"

namespace {

const char* const kStarts[6] = {
    "CUBE",
    "Plexorum 1.0  \x0c\n",
    "Vxqm\n",
    "EEEEEEEEEEEE:N:S:W\n",
    "4 0.0 0.0 0.0 1.0 0.0 0.0 1.0 1.0 0.0 0.0 1.0 0.0\n",
    "4 0 0 0 1 0 0 1 1 0 0 1 0\n",
};
// Steps through one input, enough for every knot of a small file.
constexpr int kMaxSteps = 300;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const std::string start = kStarts[data[0] % 6];
    std::string bytes = start;
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path =
        fuzz::write_private_file("knots.seq", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    fuzz::begin_input();
    execute_command_string("unknot 12");
    if (data[0] & 8) execute_command_string("sequence numv 5");
    if (open_sequence(path.c_str())) {
        fuzz::require_consistent_store("the first knot of a sequence");
        for (int step = 0; step < kMaxSteps && !io::sequence_at_end; step++) {
            execute_command_string("sequence +");
            fuzz::require_consistent_store("a knot of a sequence");
        }
        close_sequence();
    }
    std::vector<Knot> knots;
    read_sequence_knots(path.c_str(), knots);
    execute_command_string("sequence numv 20000");
    fuzz::end_input();
    return 0;
}
