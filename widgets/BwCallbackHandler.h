// BwCallbackHandler: Xt callbacks of widgets bound to member functions of their owner object.
#pragma once

#include <memory>
#include <vector>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Binds Xt callbacks to member functions of an owner of class T. While a bound member function
/// runs, the widget, client data and call data of its callback can be read back; outside a
/// dispatch they are null. The registrations live as long as the handler, which does not remove
/// the Xt callbacks: the owner destroys its widgets before the handler goes away.
template <class T>
class BwCallbackHandler {
public:
    /// What a callback calls on the owner: (client data, call data).
    using Member = void (T::*)(XtPointer clientData, XtPointer callData);

    explicit BwCallbackHandler(T* owner) : owner(owner) {}
    BwCallbackHandler(const BwCallbackHandler&) = delete;
    BwCallbackHandler& operator=(const BwCallbackHandler&) = delete;

    /// Registers an Xt callback of the widget under callbackName that calls member on the owner.
    void addCallback(Widget widget, const char* callbackName, Member member, XtPointer clientData) {
        registrations.push_back(std::make_unique<Registration>(Registration{this, clientData, member}));
        XtAddCallback(widget, callbackName, trampoline, registrations.back().get());
    }
    /// addCallback with "valueChangedCallback".
    void addValueChangedCallback(Widget widget, Member member, XtPointer clientData) {
        addCallback(widget, XmNvalueChangedCallback, member, clientData);
    }

    /// The widget, client data and call data of the callback being dispatched; null outside one.
    Widget callbackWidget() const { return dispatchWidget; }
    XtPointer callbackClientData() const { return dispatchClientData; }
    XtPointer callbackCallData() const { return dispatchCallData; }

protected:
    /// Finds the owner of a handler that is one of the owner's own bases.
    using OwnerOf = T* (*)(BwCallbackHandler* handler);

    /// For a handler that is a base of its owner: the owner is found when a callback runs, once
    /// the owner is fully constructed.
    explicit BwCallbackHandler(OwnerOf ownerOf) : owner(nullptr), ownerOf(ownerOf) {}

private:
    struct Registration {
        BwCallbackHandler* handler;
        XtPointer clientData;
        Member member;
    };

    static void trampoline(Widget widget, XtPointer clientData, XtPointer callData) {
        Registration* registration = static_cast<Registration*>(clientData);
        BwCallbackHandler* handler = registration->handler;
        // A member function may run a nested event loop that dispatches another callback of
        // this handler: what this one sees is put back afterwards.
        const Widget outerWidget = handler->dispatchWidget;
        const XtPointer outerClientData = handler->dispatchClientData;
        const XtPointer outerCallData = handler->dispatchCallData;
        handler->dispatchWidget = widget;
        handler->dispatchClientData = registration->clientData;
        handler->dispatchCallData = callData;
        T* target = handler->owner != nullptr ? handler->owner : handler->ownerOf(handler);
        (target->*(registration->member))(registration->clientData, callData);
        handler->dispatchWidget = outerWidget;
        handler->dispatchClientData = outerClientData;
        handler->dispatchCallData = outerCallData;
    }

    Widget dispatchWidget = nullptr;
    XtPointer dispatchClientData = nullptr;
    XtPointer dispatchCallData = nullptr;
    T* owner;
    OwnerOf ownerOf = nullptr;
    std::vector<std::unique_ptr<Registration>> registrations;
};
