// The OSC listener's reading of a datagram: whatever arrives on the port, the printed
// text is whole lines, none of them empty of its end and none holding a carriage return.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "osc_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string lines = osc_packet_lines(data, size);
    if (!lines.empty() && lines.back() != '\n') std::abort();
    if (lines.find('\r') != std::string::npos) std::abort();
    return 0;
}
