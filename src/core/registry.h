// Ordered registries and listener lists: the seams through which a lower layer calls code
// of the layers above it. The lower layer owns the registry; the owner of each entry adds
// it at start-up (from its registration function), and the lower layer calls the entries.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Reports "!duplicate registration `NAME'": a registration that a registry refused.
void report_duplicate_registration(const std::string& name);

// The result of a registration: true when added; a refusal is reported first.
[[nodiscard]] inline bool added_or_reported(bool added, const std::string& name) {
    if (!added) report_duplicate_registration(name);
    return added;
}

// Named entries kept in a fixed order: registration order, or an explicit rank (lower
// ranks first, equal ranks in registration order). A second entry of one name is refused.
template <typename Entry>
class NamedRegistry {
  public:
    struct Item {
        std::string name;
        int rank;
        Entry entry;
    };

    // Adds an entry; false (and nothing added) when the name is taken already.
    [[nodiscard]] bool add(const std::string& name, Entry entry, int rank = 0) {
        if (find(name)) return false;
        auto at = std::upper_bound(items_.begin(), items_.end(), rank,
                                   [](int r, const Item& item) { return r < item.rank; });
        items_.insert(at, Item{name, rank, std::move(entry)});
        return true;
    }
    // Adds an entry at registration; a refused one is reported.
    void enter(const std::string& name, Entry entry, int rank = 0) {
        if (!add(name, std::move(entry), rank)) report_duplicate_registration(name);
    }
    // The entry of that exact name, or null.
    Entry* find(const std::string& name) {
        for (Item& item : items_)
            if (item.name == name) return &item.entry;
        return nullptr;
    }
    const Entry* find(const std::string& name) const {
        for (const Item& item : items_)
            if (item.name == name) return &item.entry;
        return nullptr;
    }
    bool remove(const std::string& name) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.name == name; });
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    const std::vector<Item>& items() const { return items_; }
    // The names in order.
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const Item& item : items_) names.push_back(item.name);
        return names;
    }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }

  private:
    std::vector<Item> items_;
};

// Listeners called in order with the same arguments; each is named, so a second
// listener of one name is refused and the order is visible in tests.
template <typename... Args>
class ListenerList {
  public:
    using Listener = std::function<void(Args...)>;
    [[nodiscard]] bool add(const std::string& name, Listener listener, int rank = 0) {
        return registry_.add(name, std::move(listener), rank);
    }
    // Adds a listener at registration; a refused one is reported.
    void enter(const std::string& name, Listener listener, int rank = 0) {
        registry_.enter(name, std::move(listener), rank);
    }
    bool remove(const std::string& name) { return registry_.remove(name); }
    void call(Args... args) const {
        for (const auto& item : registry_.items()) item.entry(args...);
    }
    const auto& items() const { return registry_.items(); }
    std::vector<std::string> names() const { return registry_.names(); }
    size_t size() const { return registry_.size(); }

  private:
    NamedRegistry<Listener> registry_;
};
