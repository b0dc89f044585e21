/*
 * Keeps one review manager alive and gives every review request its own client. onAwake()
 * registers the manager in Instance, and instance() relies on that registration after creating an
 * object. A client waits in clients_ until its handler calls finished(), then rests in retired_
 * until a later request frees it.
 */
#include "game/services/InAppReviewManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/ReviewService.h"

InAppReviewManager* InAppReviewManager::Instance = nullptr;

void InAppReviewManager::describe(engine::Fields<InAppReviewManager>& f) {
    f.field("isEnable", &InAppReviewManager::isEnable).call("InAppReview", &InAppReviewManager::InAppReview);
}

// Defined here because the header only forward-declares ReviewClient, and destroying the
// unique_ptr lists needs the complete type.
InAppReviewManager::InAppReviewManager() = default;
InAppReviewManager::~InAppReviewManager() = default;

InAppReviewManager* InAppReviewManager::instance() {
    if (Instance) return Instance;
    engine::GameObject* made = engine::Resources::instantiate("InAppReviewManager");
    engine::Log::write("instance created********");
    if (made) made->dontDestroyOnLoad();
    // Still null when the template gave no object or its object lacks this component.
    if (!Instance) {
        engine::Log::error("the InAppReviewManager template holds no InAppReviewManager; using a bare one");
        engine::GameObject* bare = engine::GameObject::create("InAppReviewManager");
        bare->dontDestroyOnLoad();
        bare->addComponent<InAppReviewManager>();
    }
    return Instance;
}

void InAppReviewManager::onAwake() {
    // A second manager removes its whole object, so the first stays registered.
    if (Instance && Instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().dontDestroyOnLoad();
}

void InAppReviewManager::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the registered manager.
    if (Instance == this) Instance = nullptr;
}

void InAppReviewManager::InAppReview() {
    if (!isEnable) return;
    retired_.clear();
    clients_.push_back(engine::sdk::ReviewService::current().createClient());
    // Stays valid when the vector reallocates, since only the owning pointer moves.
    engine::sdk::ReviewClient* client = clients_.back().get();
    // A client destroyed with this manager never calls back, so `this` is alive in the handler.
    client->requestReviewFlow([this, client](int error, std::optional<engine::sdk::ReviewInfo> info) {
        if (error == 0 && info) client->launchReviewFlow(*info);
        finished(client);
    });
}

void InAppReviewManager::finished(const engine::sdk::ReviewClient* client) {
    // Released after the handler returns: the client may still be on the call stack.
    auto it =
        std::find_if(clients_.begin(), clients_.end(), [client](const auto& c) { return c.get() == client; });
    if (it == clients_.end()) return;
    // Ownership is taken out first, as erasing an owning element would destroy the client.
    std::unique_ptr<engine::sdk::ReviewClient> done = std::move(*it);
    clients_.erase(it);
    retired_.push_back(std::move(done));
}
