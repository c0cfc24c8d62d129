// BtFunctionBase: the callables of a signature that hold a function object by value.
#pragma once

#include "toolkit/BtCallable.h"

#include <utility>

template <class Sig>
class BtFunctionBase;

/// Scope of the callables of one signature; the callables are used on the heap directly (for
/// example one attached to a widget's activate callback and deleted with the widget).
template <class R, class... A>
class BtFunctionBase<R(A...)> {
public:
    /// Base of every callable of the family.
    class Callable : public BtCallable<R(A...)> {};

    /// Callable holding a copy of a function object of type F; calling it calls that object.
    template <class F>
    class FunctionObjectCallable : public Callable {
    public:
        explicit FunctionObjectCallable(const F& f) : function(f) {}
        R call(A... args) override { return function(std::forward<A>(args)...); }
        /// A new heap callable holding a copy of the function object.
        FunctionObjectCallable* clone() const override { return new FunctionObjectCallable(function); }

    private:
        F function;
    };
};
