#pragma once

#include <typeinfo>

namespace engine::detail {

/// A small number for a C++ class, dense from 0 and the same in every library of the process
/// (found by the class's type, wherever the asking code was compiled): the index of per-class
/// tables such as the component cast cache. Main thread.
[[nodiscard]] int classKey(const std::type_info& type);

/// classKey of T, looked up once per library that asks.
template <class T>
[[nodiscard]] int classKeyOf() {
    static const int key = classKey(typeid(T));
    return key;
}

}  // namespace engine::detail
