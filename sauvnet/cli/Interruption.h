#pragma once

namespace sauvnet {

class CancelFlag;

// While it lives, SIGINT and SIGTERM raise the flag instead of ending the program, so
// that the running operation stops the way a cancel does: work files and partial uploads
// removed, the previous backup untouched. The former handlers come back afterwards.
class Interruption {
public:
    explicit Interruption(CancelFlag& flag);
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;
};

} // namespace sauvnet
