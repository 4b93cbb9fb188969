// Where completed purchases are reported for install attribution. The attribution handler
// registers itself as Hook<IPurchaseReports>; without it purchases are only granted.
#pragma once

#include "platform/services/purchase_service.h"

class IPurchaseReports {
public:
    virtual ~IPurchaseReports() = default;
    /// A purchase completed; `usd` is its price in US dollars from the game's own table.
    virtual void ReportPurchase(const Product& purchase, double usd) = 0;
};
