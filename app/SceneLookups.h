#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
namespace ui {
class Button;
class Canvas;
}  // namespace ui
}  // namespace engine

namespace app {

/// What the autopilot looks up in the running scene every frame, kept until the world's
/// versions say it may have changed: the buttons on the active canvases, which of them call an
/// operation, and the traffic cars. Looking up allocates nothing once each operation has been
/// asked for and the lists have held their most.
class SceneLookups {
public:
    /// The topmost shown, pressable button that calls `operation` (bottom to top in drawing
    /// order: the last one found), or null.
    [[nodiscard]] engine::GameObject* button(std::string_view operation);
    /// The active traffic cars of the scene (tag "trafic").
    [[nodiscard]] const std::vector<engine::GameObject*>& trafficCars();

private:
    struct Callers {
        std::string operation;
        std::uint64_t gathering = 0;  // gatherings_ when `buttons` was filled
        std::vector<engine::ui::Button*> buttons;
    };
    [[nodiscard]] bool sameWorld(const engine::World& w);
    [[nodiscard]] bool canvasesChanged() const;
    void gatherButtons();

    const engine::World* world_ = nullptr;
    // Every button under the active canvases, switched on or not, in drawing order, as of the
    // world's structure version `buttonsVersion_` and the canvases in `canvases_`.
    std::vector<engine::ui::Button*> buttons_;
    std::vector<engine::ui::Canvas*> canvases_;
    std::vector<int> sortOrders_;
    std::vector<engine::ui::Canvas*> order_;  // canvases_ in drawing order
    std::uint64_t buttonsVersion_ = 0;
    std::uint64_t gatherings_ = 0;
    std::vector<Callers> callers_;
    std::vector<engine::GameObject*> cars_;
    std::uint64_t carsVersion_ = 0;  // the world's hierarchy version of `cars_`
};

}  // namespace app
