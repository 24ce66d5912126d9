#pragma once
// Typed, synchronous signals for what happens in the game. A listener is called in order of its
// rank (lower first), listeners of one rank in the order they connected. The connection lives in
// a `Subscription` the listener keeps as a member, so it ends with the listener, whichever of the
// two goes first.
//
// Publishing while another publish is being delivered delivers the inner one at once, in full,
// before the outer one goes on. Each publish calls the listeners connected when it began: one
// that connects meanwhile hears the next publish, one that disconnects meanwhile is not called
// again.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace idlefront {

namespace detail {

struct SlotBase {
    bool connected = true;
    virtual ~SlotBase() = default;
};

struct SlotListBase {
    virtual void Remove(const SlotBase* slot) = 0;
    virtual ~SlotListBase() = default;
};

}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SlotListBase> list, std::weak_ptr<detail::SlotBase> slot)
        : list_(std::move(list)), slot_(std::move(slot)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    bool Connected() const {
        const auto slot = slot_.lock();
        return slot && slot->connected && !list_.expired();
    }
    void Reset() {
        if (const auto slot = slot_.lock()) {
            slot->connected = false;
            if (const auto list = list_.lock()) list->Remove(slot.get());
        }
        slot_.reset();
        list_.reset();
    }

private:
    std::weak_ptr<detail::SlotListBase> list_;
    std::weak_ptr<detail::SlotBase> slot_;
};

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription Connect(Listener listener, int rank = 0) {
        auto slot = std::make_shared<Slot>();
        slot->rank = rank;
        slot->fn = std::move(listener);
        auto& slots = list_->slots;
        // After every listener of the same or a lower rank.
        auto at = slots.begin();
        while (at != slots.end() && (*at)->rank <= rank) ++at;
        slots.insert(at, slot);
        return Subscription(list_, slot);
    }

    template <class... Given>
    void Publish(Given&&... args) const {
        const std::vector<std::shared_ptr<Slot>> snapshot = list_->slots;
        for (const auto& slot : snapshot)
            if (slot->connected) slot->fn(args...);
    }

    std::size_t ListenerCount() const { return list_->slots.size(); }

private:
    struct Slot : detail::SlotBase {
        int rank = 0;
        Listener fn;
    };
    struct SlotList : detail::SlotListBase {
        std::vector<std::shared_ptr<Slot>> slots;
        void Remove(const detail::SlotBase* slot) override {
            std::erase_if(slots, [slot](const std::shared_ptr<Slot>& s) { return s.get() == slot; });
        }
    };
    std::shared_ptr<SlotList> list_ = std::make_shared<SlotList>();
};

}  // namespace idlefront
