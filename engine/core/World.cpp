/*
 * Owns the object tree through roots_ and takes components through their life: woken, enabled,
 * started, updated, destroyed. Callbacks may create or destroy things, so most passes cover only
 * the entries present when they began, and objects are only marked until flushDestroyed() frees
 * them. The phase lists, sequences, delayed calls and tag index hold raw pointers, which must be
 * dropped before their targets are freed. Waits and delayed calls are polled against Time, so they
 * end only after a later Time::beginFrame().
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a wait that is due within this much counts as due, so a
// 1 s wait at 0.02 s frames ends after exactly 50 frames.
constexpr double kDueSlack = 1e-4;

bool waitOver(const SequenceWait& w) {
    // A zero wait begun in frame 10 is due at once, yet ends in frame 11 at the earliest.
    if (Time::frameCount() <= w.startFrame) return false;
    switch (w.kind) {
        case SequenceWait::Kind::ScaledTime:
            return Time::time() + kDueSlack >= w.until;
        case SequenceWait::Kind::RealTime:
            return Time::unscaledTime() + kDueSlack >= w.until;
        case SequenceWait::Kind::NextFrame:
            return true;
        case SequenceWait::Kind::None:
            return true;
    }
    return true;
}

}  // namespace

namespace {
// Serials of the Worlds made in this process (one per Engine), so a reference from an earlier
// engine never reads an object of a later one.
std::uint32_t g_lastWorldSerial = 0;
}  // namespace

World::World() : serial_(++g_lastWorldSerial) {}

World::~World() { destroyAll(); }

World& World::current() { return Engine::current().world(); }

bool World::exists() { return Engine::exists(); }

// Reuses the slot freed last before growing slots_. A reused slot keeps the generation
// releaseSlot() raised: a reference taken at slot 3, generation 1 does not match the next object
// there, which has generation 2.
std::uint32_t World::takeSlot(GameObject& object) {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[slot].object = &object;
        return slot;
    }
    slots_.push_back({&object, 1});
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void World::releaseSlot(std::uint32_t slot) {
    ObjectSlot& s = slots_[slot];
    s.object = nullptr;
    ++s.generation;
    freeSlots_.push_back(slot);
}

World::Batch::Batch() { ++World::current().batchDepth_; }

World::Batch::~Batch() {
    World& w = World::current();
    // Only the outermost batch wakes anything; the count is already 0 by then, which wake() needs
    // to act.
    if (--w.batchDepth_ > 0) return;
    std::vector<Component*> made;
    // Takes the list over, so a batch opened inside onAwake or onEnable collects into an empty one
    // instead of growing the one being walked.
    made.swap(w.batched_);
    for (Component* c : made) {
        if (c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
        w.wake(*c);
        w.enable(*c);
    }
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    structureChanged();
    std::unique_ptr<GameObject> o(new GameObject(*this, std::move(name)));
    GameObject* raw = o.get();
    raw->id_ = nextId_++;
    raw->slot_ = takeSlot(*raw);
    if (parent) {
        raw->parent_ = parent;
        raw->transform_.parent_ = &parent->transform_;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        raw->persistent_ = parent->persistent_;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    return raw;
}

void World::attach(Component& c) {
    components_.push_back(&c);
    structureChanged();
    if (c.phases_ & detail::FramePhases::kUpdate) {
        // updateSlot_ is the component's index in both updaters_ and updateReady_, so the two
        // lists must grow and shrink together.
        c.updateSlot_ = static_cast<int>(updaters_.size());
        updaters_.push_back(&c);
        updateReady_.push_back(0);
        refreshReady(c);
    }
    if (c.phases_ & detail::FramePhases::kFixedUpdate) fixedUpdaters_.push_back(&c);
    if (c.phases_ & detail::FramePhases::kLateUpdate) lateUpdaters_.push_back(&c);
    if (batchDepth_ > 0) {
        batched_.push_back(&c);
        return;
    }
    if (c.owner_->activeInHierarchy()) {
        wake(c);
        enable(c);
    }
}

void World::wake(Component& c) {
    if (c.awoken_ || batchDepth_ > 0) return;
    // Set before the call, so an onAwake that leads back here does not run twice.
    c.awoken_ = true;
    c.onAwake();
}

void World::enable(Component& c) {
    // enabledCalled_ makes onEnable and onDisable alternate. Inside a batch a new component is not
    // yet awoken_, so this does nothing for it.
    if (!c.awoken_ || c.enabledCalled_ || !c.enabled_ || c.destroyed_ || !c.owner_->activeInHierarchy())
        return;
    c.enabledCalled_ = true;
    refreshReady(c);
    c.onEnable();
    // onStart runs once in a component's life; startQueued_ keeps an off and on before the next
    // runStarts() from queueing it twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void World::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    refreshReady(c);
    c.onDisable();
}

void World::runFixedUpdate() {
    const size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->started_ && c->enabledCalled_) c->onFixedUpdate();
    }
}

void World::runStarts() {
    // The size is read anew each time, so components enabled by an onStart are started in this
    // same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Cleared even when the entry is then skipped, so a component disabled before its start is
        // queued again by its next enable().
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        refreshReady(*c);
        c->onStart();
    }
    pendingStart_.clear();
}

void World::runStartAndUpdate() {
    runStarts();
    // Read after the starts, so components attached in an onStart are covered too.
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i)
        if (updateReady_[i]) updaters_[i]->onUpdate();
}

void World::runLateUpdate() {
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enabledCalled_) c->onLateUpdate();
    }
}

void World::sendFocus(bool focused) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->enabledCalled_) c->onApplicationFocus(focused);
    }
}

// ---- timed sequences

void World::startSequence(Component& owner, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return;
    h.promise().wait = {};
    // Listed before it runs, because resume() works by index; the coroutine then runs at once up
    // to its first wait.
    sequences_.push_back({&owner, h});
    resume(sequences_.size() - 1);
}

void World::resume(size_t index) {
    // The handle is copied because the coroutine may start another sequence, and growing
    // sequences_ would leave a reference into it dangling.
    Sequence::Handle h = sequences_[index].handle;
    h.resume();
    if (h.done()) {
        h.promise().cancelled = true;
        sequencesDirty_ = true;
    }
}

void World::runSequences() {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        Sequence::Handle h = sequences_[i].handle;
        auto& p = h.promise();
        if (p.cancelled || h.done()) continue;
        if (waitOver(p.wait)) resume(i);
    }
    if (sequencesDirty_) {
        sequencesDirty_ = false;
        std::erase_if(sequences_, [](const SequenceEntry& e) {
            if (!e.handle.promise().cancelled && !e.handle.done()) return false;
            Sequence::Handle(e.handle).destroy();  // a copy: some libraries' destroy() is not const
            return true;
        });
    }
}

// Only marks: the caller may be one of these sequences, and a coroutine must not be destroyed
// while it runs.
void World::stopSequences(Component& owner) {
    for (SequenceEntry& e : sequences_) {
        if (e.owner == &owner && !e.handle.promise().cancelled) {
            e.handle.promise().cancelled = true;
            sequencesDirty_ = true;
        }
    }
}

int World::sequencesOf(const Component& owner) const {
    int n = 0;
    for (const SequenceEntry& e : sequences_)
        if (e.owner == &owner && !e.handle.promise().cancelled && !e.handle.done()) ++n;
    return n;
}

size_t World::sequenceCount() const {
    size_t n = 0;
    for (const SequenceEntry& e : sequences_)
        if (!e.handle.promise().cancelled && !e.handle.done()) ++n;
    return n;
}

// ---- delayed calls

void World::addInvoke(Component& owner, const OperationInfo& op, float delay, float every) {
    // An interval of 0 or less means a single call. The frame is kept so that even a call with no
    // delay waits for a later frame.
    invokes_.push_back({&owner, &op, Time::time() + std::max(0.0f, delay), every, Time::frameCount(), false});
}

void World::runDelayedCalls() {
    const size_t n = invokes_.size();
    bool anyDead = false;
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.dead || Time::frameCount() <= e.madeFrame || Time::time() + kDueSlack < e.due) {
            anyDead |= e.dead;
            continue;
        }
        Component* owner = e.owner;
        const OperationInfo* op = e.op;
        // Updated before the call, while e is still valid. The next due time counts from the last
        // one, not from now: a call due at 1.0 s every 0.5 s but made at 1.1 s is next due at 1.5
        // s. After a long frame, missed calls follow one a frame.
        if (e.every > 0.0f) {
            e.due += e.every;
            e.madeFrame = Time::frameCount();
        } else {
            e.dead = true;
            anyDead = true;
        }
        op->call(*owner, Value{});  // may add or cancel calls: `e` is not used after this
    }
    if (anyDead) std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

void World::cancelInvokes(Component& owner, const OperationInfo* op) {
    // Marked, not erased, since runDelayedCalls() may be walking the list; a null op matches every
    // call of the owner.
    for (InvokeEntry& e : invokes_)
        if (e.owner == &owner && (!op || e.op == op)) e.dead = true;
}

bool World::invoking(const Component& owner, const OperationInfo* op) const {
    for (const InvokeEntry& e : invokes_)
        if (!e.dead && e.owner == &owner && (!op || e.op == op)) return true;
    return false;
}

// ---- destruction

void World::markDestroyed(GameObject& o) {
    // destroyRequested_ is set only on the object asked for, destroyed_ on its whole subtree;
    // flushDestroyed() finds the tops by the first.
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    hierarchyChanged();
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyed_ = true;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    toDestroy_.push_back(&o);
}

void World::flushDestroyed() {
    // Callbacks may ask for more destruction. The lists are swapped out each round, so new
    // requests gather in empty ones and the loop goes on until there are none.
    while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Component*> lone;
        lone.swap(componentsToDestroy_);
        std::vector<GameObject*> marked;
        marked.swap(toDestroy_);
        // Only the top of each marked subtree is destroyed explicitly; the rest goes with it.
        std::vector<GameObject*> tops;
        for (GameObject* o : marked) {
            bool coveredByAncestor = false;
            // With a parent and its child both listed, only the parent becomes a top: freeing it
            // frees the child, whose own turn would then read freed memory.
            for (GameObject* p = o->parent_; p; p = p->parent_) coveredByAncestor |= p->destroyRequested_;
            if (!coveredByAncestor) tops.push_back(o);
        }
        std::unordered_set<Component*> dying;
        for (Component* c : lone) {
            if (c->destroyed_ || c->owner_->destroyed_) continue;
            destroyComponentNow(*c);
            dying.insert(c);
        }
        std::vector<GameObject*> subtree;
        for (GameObject* top : tops) {
            subtree.clear();
            std::vector<GameObject*> stack{top};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                subtree.push_back(g);
                // Pushed in reverse so the stack yields children in order: with children A and B,
                // A and all below it come before B.
                for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
                    stack.push_back(it->get());
            }
            // Every remaining onDisable in the subtree runs before the loop below starts calling
            // onDestroy.
            for (GameObject* g : subtree)
                for (auto& c : g->components_) disable(*c);
            for (GameObject* g : subtree) {
                for (auto& c : g->components_) {
                    if (c->destroyed_) continue;
                    destroyComponentNow(*c);
                    dying.insert(c.get());
                }
                for (auto& fn : destroyListeners_) fn(*g);
                untag(*g);
            }
        }
        for (auto* list : {&components_, &fixedUpdaters_, &lateUpdaters_})
            std::erase_if(*list, [&](Component* c) { return dying.count(c) > 0; });
        // Closes the gaps in both lists in place and keeps their order: if the middle of three
        // dies, the third moves from index 2 to 1 and its updateSlot_ follows.
        size_t kept = 0;
        for (size_t i = 0; i < updaters_.size(); ++i) {
            Component* c = updaters_[i];
            if (dying.count(c) > 0) {
                c->updateSlot_ = -1;
                continue;
            }
            c->updateSlot_ = static_cast<int>(kept);
            updaters_[kept] = c;
            updateReady_[kept] = updateReady_[i];
            ++kept;
        }
        updaters_.resize(kept);
        updateReady_.resize(kept);
        std::erase_if(pendingStart_, [&](Component* c) { return dying.count(c) > 0; });
        std::erase_if(batched_, [&](Component* c) { return dying.count(c) > 0; });
        // Lone components are freed before the tops, because their owner_ is read here and may lie
        // in a tree freed below.
        for (Component* c : lone) {
            if (!dying.count(c)) continue;
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        structureChanged();
        for (GameObject* top : tops) {
            auto& from = top->parent_ ? top->parent_->children_ : roots_;
            std::erase_if(from, [top](const std::unique_ptr<GameObject>& p) { return p.get() == top; });
        }
    }
}

void World::destroyComponentNow(Component& c) {
    // Comes first, so that sequences and delayed calls begun in onDisable are swept below too.
    disable(c);
    c.destroyed_ = true;
    for (SequenceEntry& e : sequences_) {
        if (e.owner != &c) continue;
        e.handle.promise().cancelled = true;
        sequencesDirty_ = true;
    }
    // The component is about to go: its coroutine frames must not outlive it.
    std::erase_if(sequences_, [&c](const SequenceEntry& e) {
        if (e.owner != &c) return false;
        Sequence::Handle(e.handle).destroy();
        return true;
    });
    std::erase_if(invokes_, [&c](const InvokeEntry& e) { return e.owner == &c; });
    // A component that never woke gets no onDestroy.
    if (c.awoken_) c.onDestroy();
}

// ---- tags

void World::retagged(GameObject& o, std::string_view oldTag) {
    // The object already carries its new tag here. Untagged objects are not indexed, and an entry
    // whose list runs empty stays for reuse.
    for (TagIndex& t : tagIndex_)
        if (t.tag == oldTag) std::erase(t.objects, &o);
    if (o.compareTag("Untagged")) return;
    for (TagIndex& t : tagIndex_)
        if (t.tag == o.tag()) {
            t.objects.push_back(&o);
            return;
        }
    tagIndex_.push_back({o.tag(), {&o}});
}

void World::untag(GameObject& o) {
    if (o.compareTag("Untagged")) return;
    for (TagIndex& t : tagIndex_)
        if (t.tag == o.tag()) std::erase(t.objects, &o);
}

// Null when the tag has no entry; the list may also be empty. The pointer goes into tagIndex_, so
// adding a new tag can make it dangle.
const std::vector<GameObject*>* World::taggedWith(std::string_view tag) const {
    for (const TagIndex& t : tagIndex_)
        if (t.tag == tag) return &t.objects;
    return nullptr;
}

void World::destroyScene() {
    // Marking leaves roots_ unchanged, so the walk holds; the flush then erases from it.
    for (auto& r : roots_)
        if (!r->persistent_) markDestroyed(*r);
    flushDestroyed();
}

void World::destroyAll() {
    for (auto& r : roots_) markDestroyed(*r);
    flushDestroyed();
}

}  // namespace engine
