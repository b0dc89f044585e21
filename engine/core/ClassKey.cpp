/*
 * Numbers classes in the order they are first asked for.
 */
#include "engine/core/ClassKey.h"

#include <map>
#include <typeindex>

namespace engine::detail {

int classKey(const std::type_info& type) {
    static std::map<std::type_index, int> keys;
    // The size is taken before insertion: the third new class gets 2.
    return keys.try_emplace(std::type_index(type), static_cast<int>(keys.size())).first->second;
}

}  // namespace engine::detail
