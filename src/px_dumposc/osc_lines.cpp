#include "osc_lines.h"

#include <lo/lo.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string* collected = nullptr;

// The packet's arguments are packed at 4-byte steps, so an 8-byte value may stand at
// an address its type may not be read from: every value is copied out first.
template <typename T>
T argument_value(const lo_arg* arg) {
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(arg), sizeof value);
    return value;
}

void append_argument(std::string& line, char type, const lo_arg* arg) {
    char text[64];
    switch (type) {
        case LO_INT32: std::snprintf(text, sizeof text, "%d", (int)argument_value<int32_t>(arg)); break;
        case LO_INT64: std::snprintf(text, sizeof text, "%" PRId64, argument_value<int64_t>(arg)); break;
        case LO_FLOAT: std::snprintf(text, sizeof text, "%g", (double)argument_value<float>(arg)); break;
        case LO_DOUBLE: std::snprintf(text, sizeof text, "%g", argument_value<double>(arg)); break;
        case LO_CHAR: std::snprintf(text, sizeof text, "%c", (char)argument_value<unsigned char>(arg)); break;
        case LO_TRUE: std::snprintf(text, sizeof text, "1"); break;
        case LO_FALSE: std::snprintf(text, sizeof text, "0"); break;
        case LO_STRING:
        case LO_SYMBOL:
            line += ' ';
            line += reinterpret_cast<const char*>(arg);
            return;
        default: return;  // blobs, MIDI, time tags, nil and infinity print nothing
    }
    line += ' ';
    line += text;
}

int print_message(const char* path, const char* types, lo_arg** argv, int argc, lo_message, void*) {
    if (!collected) return 0;
    std::string line;
    const char* p = path;
    if (*p == '/') p++;
    for (; *p; p++) line += *p == '/' ? ' ' : *p;
    for (int k = 0; k < argc && types && types[k]; k++) append_argument(line, types[k], argv[k]);
    // a line end inside a string would make two command lines
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    *collected += line;
    *collected += '\n';
    return 0;
}

void ignore_error(int, const char*, const char*) {}

// liblo parses only through a server; this one listens on a local socket that is unlinked
// at once, so that it reaches nobody: the datagrams come from our own loopback socket.
lo_server parsing_server() {
    static lo_server server = [] {
        char path[64];
        std::snprintf(path, sizeof path, "/tmp/dumposc-%d.sock", (int)getpid());
        lo_server s = lo_server_new_with_proto(path, LO_UNIX, ignore_error);
        unlink(path);
        if (s) lo_server_add_method(s, nullptr, nullptr, print_message, nullptr);
        return s;
    }();
    return server;
}

}  // namespace

std::string osc_packet_lines(const void* data, size_t size) {
    std::string lines;
    lo_server server = parsing_server();
    if (!server || !data || size == 0) return lines;
    collected = &lines;
    lo_server_dispatch_data(server, const_cast<void*>(data), size);
    collected = nullptr;
    return lines;
}
