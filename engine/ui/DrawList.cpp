/*
 * Holds the one process-wide draw list; publishing swaps buffers with the caller's list instead of
 * copying vertices.
 */
#include "engine/ui/DrawList.h"

#include <utility>

namespace engine::ui {

namespace {
DrawList& published() {
    static DrawList list;
    return list;
}
}  // namespace

const DrawList& currentDrawList() { return published(); }

void publishDrawList(DrawList& list) {
    using std::swap;
    swap(published(), list);
}

}  // namespace engine::ui
