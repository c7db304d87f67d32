/*
 * Keeps two registries of section writers, one for sections of the whole link and one for sections
 * of a single component, and writes the registered sections in registry order. A writer is a pair
 * of callbacks: has_data decides whether the section appears, and write produces what follows the
 * tag. The tag itself is written here, and the first failure stops the run.
 */
#include "io/knot_sections.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "io/byte_order.h"

namespace {

// A local static is built on first use, so registration works even during the static
// initialisation of other files.
NamedRegistry<KnotSectionWriter>& writers() {
    static NamedRegistry<KnotSectionWriter> registry;
    return registry;
}

NamedRegistry<KnotComponentSectionWriter>& component_writers() {
    static NamedRegistry<KnotComponentSectionWriter> registry;
    return registry;
}

bool write_tag(FILE* file, const std::string& tag) { return std::fwrite(tag.data(), 1, 4, file) == 4; }

}  // namespace

const NamedRegistry<KnotSectionWriter>& knot_section_writers() { return writers(); }

bool add_knot_section_writer(const char* tag, KnotSectionWriter writer, int rank) {
    // Exactly four characters are required because write_tag takes four bytes without looking at
    // the length.
    if (!tag || std::strlen(tag) != 4 || !writer.has_data || !writer.write) return false;
    return added_or_reported(writers().add(tag, std::move(writer), rank), tag);
}

bool remove_knot_section_writer(const char* tag) { return tag && writers().remove(tag); }

bool write_registered_knot_sections(FILE* file) {
    return write_registered_knot_sections(file, INT_MIN, INT_MAX);
}

bool write_registered_knot_sections(FILE* file, int from_rank, int to_rank) {
    for (const auto& item : writers().items()) {
        // The rank range is half open: calls for 0 to 10 and 10 to 20 write a section of rank 10
        // once, in the second. has_data is asked before the tag goes out, so an empty section
        // leaves no trace.
        if (item.rank < from_rank || item.rank >= to_rank || !item.entry.has_data()) continue;
        if (!write_tag(file, item.name)) return false;
        if (!item.entry.write(file)) return false;
    }
    return std::ferror(file) == 0;
}

const NamedRegistry<KnotComponentSectionWriter>& knot_component_section_writers() {
    return component_writers();
}

bool add_knot_component_section_writer(const char* tag, KnotComponentSectionWriter writer, int rank) {
    if (!tag || std::strlen(tag) != 4 || !writer.has_data || !writer.write) return false;
    return added_or_reported(component_writers().add(tag, std::move(writer), rank), tag);
}

bool remove_knot_component_section_writer(const char* tag) { return tag && component_writers().remove(tag); }

bool write_registered_component_sections(FILE* file, int component, int from_rank, int to_rank) {
    for (const auto& item : component_writers().items()) {
        if (item.rank < from_rank || item.rank >= to_rank || !item.entry.has_data(component)) continue;
        if (!write_tag(file, item.name)) return false;
        if (!item.entry.write(file, component)) return false;
    }
    return std::ferror(file) == 0;
}

bool write_knot_section_payload(FILE* file, const std::string& bytes) {
    // The length prefix counts the payload alone, without the tag or its own four bytes.
    const int32_t length = static_cast<int32_t>(bytes.size());
    write_int_be(&length, file);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::ferror(file) == 0;
}
