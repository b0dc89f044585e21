#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Value.h"

namespace test {

/// Sets a designer field by its registered name, as the scene loader does: it exercises the
/// component's describe() and fails the test when the name or the value's shape is wrong.
inline void setField(engine::Component& c, std::string_view name, const engine::Value& value) {
    const engine::FieldInfo* f = c.type().findField(name);
    ASSERT_NE(f, nullptr) << c.typeName() << " has no field " << name;
    ASSERT_TRUE(f->set(c, value)) << c.typeName() << "." << name << " rejected the value";
}

/// A list of strings as a field value.
inline engine::Value strings(const std::vector<std::string>& items) {
    engine::Value::List list;
    for (const std::string& s : items) list.emplace_back(s);
    return engine::Value(std::move(list));
}

/// A list of anything a Value holds.
template <class T>
engine::Value listOf(const std::vector<T>& items) {
    engine::Value::List list;
    for (const T& v : items) list.emplace_back(v);
    return engine::Value(std::move(list));
}

}  // namespace test
