#pragma once
#include <functional>
#include <vector>

namespace engine {

// A notification list. Copies start with no listeners (a copied button must not call into the
// original's handlers).
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    int add(Fn fn) {
        slots_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void remove(int id) { std::erase_if(slots_, [id](const Slot& s) { return s.id == id; }); }
    void clear() { slots_.clear(); }
    bool hasListeners() const { return !slots_.empty(); }
    // Listeners added or removed while invoking take effect from the next invoke.
    void invoke(Args... args) const {
        auto copy = slots_;
        for (auto& s : copy) s.fn(args...);
    }

private:
    struct Slot {
        int id;
        Fn fn;
    };
    std::vector<Slot> slots_;
    int next_ = 1;
};

}  // namespace engine
