// BtSystemSelector: the selector that waits with the system's select().
#pragma once

#include "toolkit/BtSelectParams.h"
#include "toolkit/BtSelector.h"

#include <memory>

/// Waits over the system's descriptor sets of 1024 descriptors. Not copyable.
class BtSystemSelector : public BtSelector {
public:
    /// Phase flags lowered, params in the reset state.
    BtSystemSelector();
    ~BtSystemSelector();
    BtSystemSelector(const BtSystemSelector&) = delete;
    BtSystemSelector& operator=(const BtSystemSelector&) = delete;

    void reset() override;
    BtPreSelectInterface& preSelect() override;
    /// A time-out with a negative part counts as {0, 0}: the time has already passed.
    bool wait() override;
    BtPostSelectInterface& postSelect() override;

private:
    std::unique_ptr<BtSelectParams<SystemSelectSet>> params;
};
