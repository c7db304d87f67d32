// Key/value lists of text pairs that describe a link ("Creator", "R", ...).
//
// A list keeps its entries in setting order (a key set again moves to the end) until
// meta_sort reorders it. Keys are compared byte for byte over their whole length and
// kept unique by meta_set. The scene's list is scene_meta; every Knot carries one.
#pragma once

#include <list>
#include <string>

struct MetaEntry {
    std::string key;
    std::string value;
};

using MetaList = std::list<MetaEntry>;

namespace model {
// The list of the current scene; starts empty.
extern MetaList scene_meta;
}  // namespace model
// Replaces the list of the current scene.
void set_scene_meta(const MetaList& meta);

// Removes every entry with the key, then appends (key, value).
void meta_set(MetaList& list, const std::string& key, const std::string& value);
void meta_set_cstr(MetaList& list, const char* key, const char* value);
// The value as "%f" text (2.5 gives 2.500000).
void meta_set_number(MetaList& list, const char* key, double value);
void meta_set_int(MetaList& list, const char* key, int value);
// Removes every entry whose key equals the key; the others keep their order.
void meta_remove(MetaList& list, const std::string& key);
// Removes every entry whose key begins with c.
void meta_remove_initial(MetaList& list, char c);
// The value of the first entry with the key; empty when there is none.
std::string meta_find(const MetaList& list, const std::string& key);
// Prints the value (or "not-set" when missing or empty) and a newline.
void meta_print_value(const MetaList& list, const std::string& key);
// Prints "key: value" lines, all entries with an empty prefix, otherwise those whose key
// begins with the prefix (only the value when values_only is set).
void meta_print(const MetaList& list, const std::string& prefix, bool values_only);
void meta_clear(MetaList& list);
bool meta_is_empty(const MetaList& list);
int meta_size(const MetaList& list);
// Stable sort by key, comparing keys as unsigned bytes; entries are relinked, not copied.
void meta_sort(MetaList& list);
