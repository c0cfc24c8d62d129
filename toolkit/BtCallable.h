// BtCallable: the abstract callable of a call signature, owned through a pointer and cloneable.
#pragma once

template <class Sig>
class BtCallable;

/// Something that can be called with the arguments of R(A...). Owned through a pointer: deleting it
/// through this interface destroys the target it holds.
template <class R, class... A>
class BtCallable<R(A...)> {
public:
    virtual ~BtCallable() = default;
    /// Invokes the target with args and returns its result.
    virtual R call(A... args) = 0;
    /// A new heap copy of this callable; the caller owns it.
    virtual BtCallable* clone() const = 0;

protected:
    BtCallable() = default;
    BtCallable(const BtCallable&) = default;
    BtCallable& operator=(const BtCallable&) = default;
};
