#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/traffic/ChowkSignalManager.h"

namespace trafficfixture {

/// An intersection of `arms` arms, each with its red, yellow and green lamp (children 0..2) and,
/// when asked, a stop line tagged "sigstop" (child 3) that ray casts see.
struct Intersection {
    static constexpr int kStopLineLayer = 8;

    engine::GameObject* root = nullptr;
    ChowkSignalManager* manager = nullptr;

    Intersection(int arms, int chowkType, float green, float yellow, float red) {
        root = engine::GameObject::create("chowk");
        for (int a = 0; a < arms; ++a) {
            engine::GameObject* arm = engine::GameObject::create("arm" + std::to_string(a), root);
            for (const char* lamp : {"red", "yellow", "green"})
                engine::GameObject::create(lamp, arm)->setActive(false);
        }
        manager = &root->addComponent<ChowkSignalManager>();
        manager->signalChowkType = chowkType;
        manager->greenLightDelay = green;
        manager->YellowLightDelay = yellow;
        manager->RedLightDelay = red;
    }

    [[nodiscard]] engine::GameObject* arm(int a) const { return root->child(a); }

    /// 'R', 'Y' or 'G' for the one lamp lit on arm `a`; '?' when not exactly one is.
    [[nodiscard]] char lamp(int a) const {
        char lit = '?';
        int count = 0;
        for (int l = 0; l < 3; ++l)
            if (arm(a)->child(l)->activeSelf()) {
                lit = "RYG"[l];
                ++count;
            }
        return count == 1 ? lit : '?';
    }
    /// Every arm's lamp, arm 0 first ("GRRR").
    [[nodiscard]] std::string state() const {
        std::string s;
        for (int a = 0; a < root->childCount(); ++a) s += lamp(a);
        return s;
    }

    /// A thin stop line across arm `a`, centred at `at` (world), facing along z: solid, so ray
    /// casts see it, but meeting no layer, so nothing drives into it.
    engine::GameObject* stopLine(int a, engine::Vec3 at, float width = 8.0f) const {
        engine::GameObject* line = engine::GameObject::create("stopline", arm(a));
        line->setTag("sigstop");
        line->transform().setPosition(at);
        auto& box = line->addComponent<engine::BoxCollider>();
        box.setSize({width, 2.0f, 0.3f});
        box.setLayer(kStopLineLayer);
        box.setMask(0);
        return line;
    }
};

}  // namespace trafficfixture
