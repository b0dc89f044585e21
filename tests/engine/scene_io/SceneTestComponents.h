#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace test {

/// The target of component references.
class SceneMarker : public engine::Component {
public:
    static void describe(engine::Fields<SceneMarker>& f);
    int id = 0;
};

/// A subclass: fits a SceneMarker reference.
class SpecialMarker : public SceneMarker {
public:
    static void describe(engine::Fields<SpecialMarker>& f);
    bool special = false;
};

enum class ProbeMode { Idle, Drive, Park };

/// A component with a field of every kind; it writes its life-cycle steps into journal() as
/// "<object>.<step>" and notes at wake-up whether its references were already set.
class SceneProbe : public engine::Component {
public:
    static void describe(engine::Fields<SceneProbe>& f);
    static std::vector<std::string>& journal();

    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Color tint;
    engine::Quat turn;
    ProbeMode mode = ProbeMode::Idle;
    std::vector<int> numbers;
    std::vector<std::string> words;
    engine::GameObject* target = nullptr;
    SceneMarker* marker = nullptr;
    std::vector<engine::GameObject*> stops;
    std::string spawn;  // a template name

    bool targetSetAtAwake = false;

protected:
    void onAwake() override;
    void onEnable() override;
    void onStart() override;

private:
    void note(const char* step);
};

}  // namespace test
