#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

namespace engine {

struct OperationInfo;

/// Every live object and component of the running game, their life-cycle steps, and the timed
/// sequences and delayed calls they own. One per Engine; main thread only.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    /// The world of the running Engine (asserts there is one).
    [[nodiscard]] static World& current();
    [[nodiscard]] static bool exists();

    /// This World's serial, unique among the Worlds of the process (never 0).
    [[nodiscard]] std::uint32_t serial() const { return serial_; }
    /// The live object in `slot` if the slot still has `generation`; null otherwise (checked
    /// references read through this).
    [[nodiscard]] GameObject* objectInSlot(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= slots_.size()) return nullptr;
        const ObjectSlot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    [[nodiscard]] std::uint32_t slotGeneration(std::uint32_t slot) const {
        return slot < slots_.size() ? slots_[slot].generation : 0;
    }

    /// While a Batch is open, new components are not woken; when the last one closes, every
    /// component made inside it wakes and enables in creation order (objects active in the
    /// hierarchy only). Scene and template loading use it so that fields are set first.
    class Batch {
    public:
        Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();
    };

    [[nodiscard]] GameObject* createObject(std::string name, GameObject* parent);
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    /// Calls `fn` for every object, depth first in scene order (inactive ones too). Allocates
    /// nothing (callers walk the tree every frame); an object `fn` adds below one not yet
    /// visited is visited too.
    template <class Fn>
    void forEachObject(Fn&& fn) const {
        for (size_t i = 0; i < roots_.size(); ++i) visitTree(*roots_[i], fn);
    }

    /// Engine frame steps. Pending starts run before the fixed steps and again before the
    /// updates, so a component always starts before its first fixed update or update.
    void runStarts();
    void runFixedUpdate();
    void runStartAndUpdate();
    void runDelayedCalls();
    void runSequences();
    void runLateUpdate();
    void sendFocus(bool focused);
    /// Destroys everything marked for destruction.
    void flushDestroyed();
    /// Destroys every object not marked persistent (a scene unload). Runs disable and destroy.
    void destroyScene();
    /// Destroys everything (engine shutdown).
    void destroyAll();

    /// Number of live components, and of running sequences (diagnostics, benchmarks).
    [[nodiscard]] size_t componentCount() const { return components_.size(); }
    /// Bumped by every change that can alter what the tag and name lookups find: an object made,
    /// marked for destruction or removed, moved in the tree, switched on or off in the hierarchy,
    /// or retagged. What was found stays valid while this reads the same.
    [[nodiscard]] std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// Bumped when an object or a component is made or destroyed, or an object moves in the tree
    /// (not when one is switched on or off): a list of the objects or components of some kind
    /// stays valid while this reads the same.
    [[nodiscard]] std::uint64_t structureVersion() const { return structureVersion_; }
    [[nodiscard]] size_t sequenceCount() const;

    /// Called with each object just before it is destroyed (physics drops its bodies).
    void addDestroyListener(std::function<void(GameObject&)> fn) {
        destroyListeners_.push_back(std::move(fn));
    }

private:
    friend class GameObject;
    friend class Component;

    struct SequenceEntry {
        Component* owner;
        Sequence::Handle handle;
    };
    struct InvokeEntry {
        Component* owner;
        const OperationInfo* op;
        double due;
        float every;  // <= 0: once
        std::int64_t madeFrame;
        bool dead;
    };

    template <class Fn>
    static void visitTree(GameObject& o, Fn& fn) {
        fn(o);
        for (size_t i = 0; i < o.children().size(); ++i) visitTree(*o.children()[i], fn);
    }

    void attach(Component& c);
    void wake(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void markDestroyed(GameObject& o);
    void destroyComponentNow(Component& c);
    void startSequence(Component& owner, Sequence s);
    void resume(size_t index);
    void stopSequences(Component& owner);
    void cancelInvokes(Component& owner, const OperationInfo* op);
    void addInvoke(Component& owner, const OperationInfo& op, float delay, float every);
    [[nodiscard]] bool invoking(const Component& owner, const OperationInfo* op) const;
    [[nodiscard]] int sequencesOf(const Component& owner) const;

    // Checked references: one slot per live object; a freed slot's generation moves on, so a
    // reference taken before reads null. Declared before roots_ so it outlives every object.
    struct ObjectSlot {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<ObjectSlot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t serial_;
    std::uint32_t takeSlot(GameObject& object);
    void releaseSlot(std::uint32_t slot);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // live, in creation order
    // The live components whose class overrides each frame step, in creation order.
    std::vector<Component*> updaters_;
    // By slot in updaters_: started and enabled now. Most updaters sit on objects switched off
    // (passengers waiting their turn, hidden panels); the update loop reads these bytes instead
    // of visiting every one of them.
    std::vector<unsigned char> updateReady_;
    void refreshReady(const Component& c) {
        if (c.updateSlot_ >= 0)
            updateReady_[static_cast<size_t>(c.updateSlot_)] = c.started_ && c.enabledCalled_;
    }
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batched_;
    std::vector<GameObject*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<SequenceEntry> sequences_;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::function<void(GameObject&)>> destroyListeners_;
    int batchDepth_ = 0;
    bool sequencesDirty_ = false;
    std::uint64_t nextId_ = 1;

    // Raised by every change that can alter what GameObject::findWithTag finds: an object made,
    // marked for destruction or removed, moved in the tree, switched on or off in the hierarchy,
    // or retagged.
    void hierarchyChanged() { ++hierarchyVersion_; }
    void structureChanged() {
        ++structureVersion_;
        ++hierarchyVersion_;
    }
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t structureVersion_ = 1;

    // The live objects carrying each tag but the default one, in tagging order: the tag
    // lookups read these few instead of walking the whole tree.
    struct TagIndex {
        std::string tag;
        std::vector<GameObject*> objects;
    };
    void retagged(GameObject& o, std::string_view oldTag);
    void untag(GameObject& o);
    [[nodiscard]] const std::vector<GameObject*>* taggedWith(std::string_view tag) const;
    std::vector<TagIndex> tagIndex_;
};

}  // namespace engine
