// Conversion values for ad-network attribution. This build reports none: the purchase manager
// hands over every purchase's price, and nothing is sent from it.
#pragma once

class AttributionConversions {
public:
    /// A purchase worth `usd` US dollars (from the purchase manager's own price table).
    static void IncIAP(double usd) { (void)usd; }
};
