// BgContextLists: forgetting what a per-context cache of GL objects keeps for a context that goes.
#pragma once

#include <vector>

#include "graphics/BgGLX.h"

/// Erases every entry of entries whose context is context; when that context is current, release
/// deletes the entry's GL objects first (the names of another context cannot be deleted, so a
/// context that is not current only loses its entries). Entry has a member context.
template <class Entry, class Release>
void BgForgetContextEntries(std::vector<Entry>& entries, GLXContext context, Release release) {
    const bool current = BgGLX::isCurrentContext(context);
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->context != context) {
            ++it;
            continue;
        }
        if (current)
            release(*it);
        it = entries.erase(it);
    }
}
