#include "io/knot_sections.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "io/byte_order.h"

namespace {

NamedRegistry<KnotSectionWriter>& writers() {
    static NamedRegistry<KnotSectionWriter> registry;
    return registry;
}

}  // namespace

const NamedRegistry<KnotSectionWriter>& knot_section_writers() { return writers(); }

bool add_knot_section_writer(const char* tag, KnotSectionWriter writer, int rank) {
    if (!tag || std::strlen(tag) != 4 || !writer.has_data || !writer.write) return false;
    return writers().add(tag, std::move(writer), rank);
}

bool remove_knot_section_writer(const char* tag) { return tag && writers().remove(tag); }

bool write_registered_knot_sections(FILE* file) {
    for (const auto& item : writers().items()) {
        if (!item.entry.has_data()) continue;
        if (std::fwrite(item.name.data(), 1, 4, file) != 4) return false;
        if (!item.entry.write(file)) return false;
    }
    return std::ferror(file) == 0;
}

bool write_knot_section_payload(FILE* file, const std::string& bytes) {
    const int32_t length = static_cast<int32_t>(bytes.size());
    write_int_be(&length, file);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::ferror(file) == 0;
}
