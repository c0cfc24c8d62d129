// BhDovraTask: a piece of protocol work that advances in steps until it is done.
#pragma once

/// A task makes as much progress as it can in step() without waiting (or, for tasks over blocking
/// sockets, until it is done) and tells through notDone() whether more steps are needed.
class BhDovraTask {
public:
    virtual ~BhDovraTask() = default;
    /// Advances the task; the result carries no meaning for the callers, who test notDone().
    virtual bool step() = 0;
    /// True while the task has not finished.
    virtual bool notDone() = 0;
};
