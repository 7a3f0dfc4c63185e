#pragma once

#include <atomic>

namespace sauvnet {

// Raised from outside the running operation (a cancel button, the close box, a signal
// handler); transfers and archive work look at it often and stop. Lock-free, so a signal
// handler may raise it. A copy starts lowered.
class CancelFlag {
public:
    CancelFlag() = default;
    CancelFlag(const CancelFlag&) {}
    CancelFlag& operator=(const CancelFlag&) { return *this; }

    void raise() { m_raised.store(true, std::memory_order_relaxed); }
    void lower() { m_raised.store(false, std::memory_order_relaxed); }
    bool raised() const { return m_raised.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_raised{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

} // namespace sauvnet
