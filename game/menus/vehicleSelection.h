#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"
#include "engine/core/Signal.h"

class SoundManager;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

/// The garage: browse the buses with their four stat bars, buy a locked one with cash, earn
/// 500 cash per rewarded video, and drive the shown bus when it is owned.
class vehicleSelection final : public engine::Component {
public:
    static void describe(engine::Fields<vehicleSelection>& fields);

    void setcash();
    /// Lock overlay, buy button and price of the shown (active) bus.
    void SetLock();
    void NextVehicle(engine::GameObject* obj);
    void PrevVehicle(engine::GameObject* obj);
    void BuyBtn(engine::GameObject* obj);
    void Play(engine::GameObject* obj);
    void Back(engine::GameObject* obj);
    void ButtonReleased(engine::GameObject* btn);
    void Locked();
    void lockedOKBtn(engine::GameObject* obj);
    void CashWarningBack();
    void Congrats_Ok();
    void WatchVideo();
    /// A rewarded video paid out: +500 cash, whatever its placement.
    void EarnReward_FromVideo(std::string placement);
    /// Restarts the four stat bars from 0 toward bus `vehicleno`'s targets.
    void SetProperties(int vehicleno);
    void resetBars();

    /// The index of the shown bus.
    [[nodiscard]] int shownVehicle() const { return vehiclecount; }

    engine::GameObject* vehiclelock = nullptr;
    engine::GameObject* lockedDialoge = nullptr;
    engine::GameObject* vehicle = nullptr;
    engine::ui::Text* cashtext = nullptr;
    engine::ui::Text* vehicleprice = nullptr;
    engine::GameObject* Buybtn = nullptr;
    std::vector<int> vehicleprices;
    SoundManager* sound = nullptr;
    engine::GameObject* cashWaringDialoge = nullptr;
    engine::GameObject* ConratulationDialoge = nullptr;
    engine::ui::Text* ConratulationDialoge_text = nullptr;
    engine::ui::Image* SpeedBar = nullptr;
    engine::ui::Image* engineBar = nullptr;
    engine::ui::Image* SteerBar = nullptr;
    engine::ui::Image* Powerbar = nullptr;
    std::vector<float> SpeedBarValue;
    std::vector<float> EngineBarValue;
    std::vector<float> SteerBarValue;
    std::vector<float> PowerBarValue;
    std::vector<engine::GameObject*> rewardedVideoBtn;

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void show(int index);
    engine::Sequence fillBar(engine::ui::Image* bar, float target);
    [[nodiscard]] int price(int index) const;

    int vehiclecount = 0;
    engine::Connection reward_;
};
