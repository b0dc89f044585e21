#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace test {

/// A component that writes every life-cycle step it receives into a shared journal as
/// "<label>.<step>", so tests can assert on the order the engine calls things.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    int updates = 0;
    int fixedUpdates = 0;

protected:
    void onAwake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override {
        ++updates;
        if (updates == 1) note("update");
    }
    void onFixedUpdate() override { ++fixedUpdates; }
    void onLateUpdate() override {}
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }

private:
    void note(const char* step) { journal_.push_back(label_ + "." + step); }
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace test
