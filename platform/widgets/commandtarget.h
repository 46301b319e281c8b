#pragma once
// Command routing: a command id travels along a chain of targets (the active
// view, its document, the main frame, the application) and the first target
// whose message map names it carries it out. Asking without running tells the
// shell whether a command reaches any handler, so it can disable the menu
// entries, toolbar buttons and keys of those that reach none.

#include <span>

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Whether this target handles command `id`; with `run`, also carries it out.
    virtual bool onCommand(int id, bool run) = 0;
};

// One row of a message map: the command and the member that handles it.
template <typename Target>
struct MessageMapEntry {
    int id;
    void (Target::*handler)();
};

// Looks `id` up in `map`; runs its handler on `target` when `run`.
template <typename Target>
bool dispatchCommand(Target& target, std::span<const MessageMapEntry<Target>> map, int id,
                     bool run) {
    for (const MessageMapEntry<Target>& entry : map) {
        if (entry.id == id) {
            if (run) {
                (target.*entry.handler)();
            }
            return true;
        }
    }
    return false;
}
