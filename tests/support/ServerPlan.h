#pragma once
// The server records a write of message servers changes on the device
// (ServerWritePlan::changes), ascending.
#include "device/ServerCount.h"

#include <vector>

namespace testsupport {

inline std::vector<int> RecordsChanged(const ServerWritePlan& plan) {
    std::vector<int> records;
    for (int i = 0; i < 32; ++i)
        if (plan.changes & (1u << i)) records.push_back(i);
    return records;
}

}  // namespace testsupport
