// Turns of the reads inside the engine. The embedded engine slows down once
// more threads work in it than there are processors to run them, and past a
// few of them at once whatever the processors, so the statements of calls
// that only read take a turn: as many of them run at once as the process has
// processors (its affinity and its quota of processor time; at least two, at
// most the engine's capacity of four) and the others wait for a turn. Writes do
// not take turns (a write may wait in the engine for another transaction,
// which must never wait for a turn behind it), and a long read lets the
// waiting ones in every few hundred rows.
#pragma once

namespace platform::firebird {

class Transaction;

class ReadTurn {
public:
    // Takes a turn when `applies` and this thread holds none yet.
    explicit ReadTurn(bool applies);
    // A turn for the statements of a read that run one after another in
    // `transaction` (when its statements take turns: read-only, on its
    // attachment's kept read transaction), so that none waits for a turn
    // again between them.
    explicit ReadTurn(const Transaction& transaction);
    ~ReadTurn();
    ReadTurn(const ReadTurn&) = delete;
    ReadTurn& operator=(const ReadTurn&) = delete;

    // Between rows of a long read: gives the turn to one that waits, if any,
    // and takes it again.
    static void letOthersIn();
    // How many reads run at once (the processors the process may use, from two to four).
    static int turns();

private:
    bool took_ = false;
};

} // namespace platform::firebird
