/*
 * Keeps one process-wide list of component names, each with a finder function and its callable
 * methods. Add fills the list, and the two lookups search it linearly by exact name, giving
 * nullptr for an unknown one.
 */
#include "ui/InputReceivers.h"

#include <algorithm>

namespace {

struct ComponentEntry {
    std::string name;
    engine::Component* (*find)(const engine::GameObject&) = nullptr;
    std::vector<ReceiverMethod> methods;
};

// The function-local static is built on first use, so a registration can't run before the list
// exists.
std::vector<ComponentEntry>& Entries() {
    static std::vector<ComponentEntry> entries;
    return entries;
}

const ComponentEntry* FindEntry(std::string_view component) {
    for (const ComponentEntry& e : Entries())
        if (e.name == component) return &e;
    return nullptr;
}

}  // namespace

void InputReceivers::Add(std::string_view component, Finder find, ReceiverMethod method) {
    std::vector<ComponentEntry>& entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const ComponentEntry& e) { return e.name == component; });
    if (it == entries.end()) {
        entries.push_back(ComponentEntry{std::string(component), find, {}});
        // push_back may move the entries and invalidate the iterator, so it is taken again.
        it = entries.end() - 1;
    }
    // Existing entries get this too: the latest registration's finder serves every method under
    // that component name.
    it->find = find;
    auto m = std::find_if(it->methods.begin(), it->methods.end(), [&](const ReceiverMethod& r) { return r.name == method.name; });
    if (m != it->methods.end()) {
        *m = std::move(method);
    } else {
        it->methods.push_back(std::move(method));
    }
}

engine::Component* InputReceivers::FindComponent(const engine::GameObject& target, std::string_view component) {
    const ComponentEntry* entry = FindEntry(component);
    return entry != nullptr && entry->find != nullptr ? entry->find(target) : nullptr;
}

// The result points into the registry's vectors, so a later Add can invalidate it.
const ReceiverMethod* InputReceivers::FindMethod(std::string_view component, std::string_view method) {
    const ComponentEntry* entry = FindEntry(component);
    if (entry == nullptr) return nullptr;
    for (const ReceiverMethod& m : entry->methods)
        if (m.name == method) return &m;
    return nullptr;
}
