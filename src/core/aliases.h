// Aliases and the string dictionary.
#pragma once
#include <string>
#include <unordered_map>
#include "core/commands.h"

// A map from names (exact, case-sensitive) to texts, each entry with a temporary
// flag. Iteration follows the hash map's own order; listings are not sorted.
class StringDictionary {
  public:
    struct Entry {
        std::string value;
        bool temporary = false;
    };

    void set(const std::string& name, const std::string& value, bool temporary);
    void set(const std::string& name, const std::string& value) { set(name, value, false); }
    void set(const std::string& name, const char* value) {
        set(name, std::string(value ? value : ""), false);
    }
    void set(const std::string& name, double value);  // written as by "%f"
    void set(const std::string& name, long value);
    void set(const std::string& name, int value) { set(name, static_cast<long>(value)); }

    // The value of a name. A name not present gets an empty, non-temporary entry,
    // so callers test with has() first.
    const std::string& get(const std::string& name);
    bool has(const std::string& name) const;
    bool is_temporary(const std::string& name) const;

    void remove_temporary();
    // Removes every entry whose name begins with the prefix; an empty prefix removes none.
    void remove_prefix(const std::string& prefix);
    // Lines `name "value"` (with " (e)" for a temporary entry) for the names that begin
    // with the prefix (all for an empty prefix), then the count, e.g. "2 aliases".
    std::string list(const std::string& prefix, const std::string& noun) const;

    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Kept for the command words that name them; the order is the map's own.
    void sort() {}
    void map() {}

  private:
    std::unordered_map<std::string, Entry> entries_;
};

namespace core {
extern StringDictionary alias_dictionary;
extern bool alias_debug;
extern bool aliases_initialised;
}  // namespace core

// Runs the alias named by word 0 of the line and returns true, or returns false.
bool expand_alias_line(const CommandArgs& line);
// Substitutes $0.. in the alias text by the line's arguments (word 1 for $0, ...) and
// runs the result.
void expand_alias(const std::string& alias_text, const CommandArgs& line);
// Removes the temporary aliases and switches the expansion trace off (run by `reset`).
void reset_aliases();
