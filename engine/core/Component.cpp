/*
 * Resolves a component's names through its registered type and hands switching, sequences and
 * delayed calls to its owner's world. The type is looked up once and kept; cast offsets live in
 * that type, so objects of one class share them. Calls that reach the world need an owner, and
 * only setEnabled and isActiveAndEnabled test for one.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const ComponentType& Component::type() const {
    // typeid sees the most-derived class only once construction has ended, so a first ask from a
    // base constructor would keep the wrong type for good.
    if (!type_) type_ = &ComponentRegistry::of(typeid(*this));
    return *type_;
}

const std::string& Component::typeName() const { return type().name; }

std::ptrdiff_t detail::askCastOffset(const Component& c, int key, void* (*probe)(Component*)) {
    std::vector<std::ptrdiff_t>& table = c.type().castOffsets_;
    // Points at the vector, not its elements, so it stays valid when the table grows.
    c.castOffsets_ = &table;
    const auto at = static_cast<size_t>(key);
    // With 2 entries and key 5 the table grows to 6, and the new slots 2 to 5 read as not yet
    // asked.
    if (at >= table.size()) table.resize(at + 1, kUnaskedCast);
    std::ptrdiff_t& offset = table[at];
    if (offset == kUnaskedCast) {
        auto* self = const_cast<Component*>(&c);
        void* part = probe(self);
        // An offset may be 0 or negative, depending on where the Component part lies, so the two
        // markers sit at the extremes of the range.
        offset = part ? static_cast<char*>(part) - reinterpret_cast<char*>(self) : kNoCast;
    }
    return offset;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before the component has awoken, only the flag changes.
    if (!owner_ || !awoken_) return;
    if (on)
        owner_->world_.enable(*this);
    else
        owner_->world_.disable(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::startSequence(Sequence sequence) { owner_->world_.startSequence(*this, std::move(sequence)); }

void Component::stopAllSequences() { owner_->world_.stopSequences(*this); }

int Component::runningSequenceCount() const { return owner_->world_.sequencesOf(*this); }

namespace {
const OperationInfo* findCallable(const Component& c, std::string_view name) {
    const OperationInfo* op = c.type().findOperation(name);
    // An operation that takes an argument is refused like an unknown one, since these callers have
    // no value to pass.
    if (!op || op->arg != ArgKind::None) {
        Log::write(c.typeName() + " has no operation " + std::string(name) + " to call");
        return nullptr;
    }
    return op;
}
}  // namespace

void Component::invoke(std::string_view name, float delaySeconds) {
    if (const OperationInfo* op = findCallable(*this, name))
        owner_->world_.addInvoke(*this, *op, delaySeconds, 0.0f);
}

void Component::invokeRepeating(std::string_view name, float firstSeconds, float everySeconds) {
    if (const OperationInfo* op = findCallable(*this, name)) {
        // A repeat period of zero would run every frame forever; treat it as one frame's worth.
        owner_->world_.addInvoke(*this, *op, firstSeconds, everySeconds > 0.0f ? everySeconds : 1e-4f);
    }
}

void Component::cancelInvoke(std::string_view name) {
    const OperationInfo* op = type().findOperation(name);
    // A null operation stands for every call, so an unknown name must stop here or it would cancel
    // them all.
    if (op) owner_->world_.cancelInvokes(*this, op);
}

void Component::cancelInvoke() { owner_->world_.cancelInvokes(*this, nullptr); }

bool Component::isInvoking(std::string_view name) const {
    const OperationInfo* op = type().findOperation(name);
    return op && owner_->world_.invoking(*this, op);
}

bool Component::isInvoking() const { return owner_->world_.invoking(*this, nullptr); }

bool Component::call(std::string_view name) {
    const OperationInfo* op = findCallable(*this, name);
    if (!op) return false;
    op->call(*this, Value{});
    return true;
}

}  // namespace engine
