#include "model/scene_meta.h"

#include <cstdio>
#include <cstring>

#include "core/output.h"

using namespace model;

namespace model {
MetaList scene_meta;
}  // namespace model

void set_scene_meta(const MetaList& meta) { scene_meta = meta; }

void meta_set(MetaList& list, const std::string& key, const std::string& value) {
    // The key may be the text of an entry of this list: take copies before removing.
    std::string k = key, v = value;
    meta_remove(list, k);
    list.push_back(MetaEntry{std::move(k), std::move(v)});
}

void meta_set_cstr(MetaList& list, const char* key, const char* value) {
    meta_set(list, std::string(key ? key : ""), std::string(value ? value : ""));
}

void meta_set_number(MetaList& list, const char* key, double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    meta_set(list, std::string(key ? key : ""), std::string(text));
}

void meta_set_int(MetaList& list, const char* key, int value) {
    meta_set(list, std::string(key ? key : ""), std::to_string(value));
}

void meta_remove(MetaList& list, const std::string& key) {
    std::string k = key;
    list.remove_if([&](const MetaEntry& e) { return e.key == k; });
}

void meta_remove_initial(MetaList& list, char c) {
    list.remove_if([&](const MetaEntry& e) { return !e.key.empty() && e.key[0] == c; });
}

std::string meta_find(const MetaList& list, const std::string& key) {
    for (const MetaEntry& e : list)
        if (e.key == key) return e.value;
    return std::string();
}

// Formats one line into the shared message buffer and prints it; the print routine
// refuses a line that is too long (by its whole length, even beyond the buffer).
static void print_meta_line(const std::string& line) {
    if (line.size() < sizeof core::message_buffer) {
        std::memcpy(core::message_buffer, line.c_str(), line.size() + 1);
        print_output_text(core::message_buffer);
    } else {
        print_output_text(line.c_str());
    }
}

void meta_print_value(const MetaList& list, const std::string& key) {
    std::string v = meta_find(list, key);
    if (v.empty()) v = "not-set";
    print_meta_line(v + "\n");
}

void meta_print(const MetaList& list, const std::string& prefix, bool values_only) {
    for (const MetaEntry& e : list) {
        if (prefix.empty()) {
            print_meta_line(e.key + ": " + e.value + "\n");
        } else if (e.key.size() >= prefix.size() && e.key.compare(0, prefix.size(), prefix) == 0) {
            if (values_only)
                print_meta_line(e.value + "\n");
            else
                print_meta_line(e.key + ": " + e.value + "\n");
        }
    }
}

void meta_clear(MetaList& list) { list.clear(); }

bool meta_is_empty(const MetaList& list) { return list.empty(); }

int meta_size(const MetaList& list) { return (int)list.size(); }

// std::list::sort is a stable merge sort that relinks the nodes; std::string compares
// through char_traits<char>, which orders as unsigned bytes like memcmp.
void meta_sort(MetaList& list) {
    list.sort([](const MetaEntry& a, const MetaEntry& b) { return a.key < b.key; });
}
