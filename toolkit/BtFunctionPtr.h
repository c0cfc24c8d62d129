// BtFunctionPtr: a trivially copyable holder of one plain function pointer of a signature.
#pragma once

#include <utility>

template <class Sig>
class BtFunctionPtr;

/// One plain function R(A...), copied as a pointer. Two are equal when they hold the same function.
template <class R, class... A>
class BtFunctionPtr<R(A...)> {
public:
    using Function = R (*)(A...);

    /// Holds no function; it must not be called.
    BtFunctionPtr() : function(nullptr) {}
    /// Holds f.
    BtFunctionPtr(Function f) : function(f) {}

    /// Calls the held function, which must exist.
    R call(A... args) const { return function(std::forward<A>(args)...); }

    bool operator==(const BtFunctionPtr& other) const { return function == other.function; }
    bool operator!=(const BtFunctionPtr& other) const { return function != other.function; }

private:
    Function function;
};
