// BwDialog: the dialog base joined to a callback handler over the concrete dialog class, with
// hooks that replace the default actions of its buttons.
#pragma once

#include "widgets/BwCallbackHandler.h"
#include "widgets/BwDialogBase.h"

/// The base of a concrete dialog class T (which derives from BwDialog<T>). Without hooks, OK
/// applies and, when that returns non-zero, cancels; Apply returns 1; Cancel hides; Help does
/// nothing. A hook, when set, replaces the matching default and is called with the dialog and
/// the user data.
template <class T>
class BwDialog : public BwDialogBase, public BwCallbackHandler<T> {
public:
    using Hook = int (*)(T* owner, void* userData);

    BwDialog() : BwCallbackHandler<T>(&BwDialog::ownerOf) {}

    void setOkHook(Hook hook) { okHook = hook; }
    void setApplyHook(Hook hook) { applyHook = hook; }
    void setCancelHook(Hook hook) { cancelHook = hook; }
    void setHelpHook(Hook hook) { helpHook = hook; }
    void setUserData(void* data) { userData = data; }
    void* hookUserData() const { return userData; }

    int okAction() override {
        if (okHook != nullptr)
            return okHook(owner(), userData);
        if (onApply() == 0)
            return 0;
        return onCancel();
    }
    int applyAction() override { return applyHook != nullptr ? applyHook(owner(), userData) : 1; }
    int cancelAction() override {
        if (cancelHook != nullptr)
            return cancelHook(owner(), userData);
        hide();
        return 1;
    }
    int helpAction() override { return helpHook != nullptr ? helpHook(owner(), userData) : 0; }

private:
    static T* ownerOf(BwCallbackHandler<T>* handler) { return static_cast<T*>(static_cast<BwDialog*>(handler)); }
    T* owner() { return static_cast<T*>(this); }

    Hook okHook = nullptr;
    Hook applyHook = nullptr;
    Hook cancelHook = nullptr;
    Hook helpHook = nullptr;
    void* userData = nullptr;
};
