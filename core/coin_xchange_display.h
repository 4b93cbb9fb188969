// One line of the help screen's coin ladder: how many coins of one denomination make one coin
// of the next ("10 x <Bronze> =" "1 x <Silver>").
#pragma once

#include "core/coin_data.h"
#include "platform/engine/behaviour.h"

class Text;

class CoinXChangeDisplay : public Behaviour {
public:
    CoinXChangeDisplay(Text* leftText, Text* rightText)
        : leftText(leftText), rightText(rightText) {}

    Text* leftText;
    Text* rightText;

    /// Writes the exchange of `left` coins for one `right` coin, each text showing its own
    /// coin's sprite.
    void InitializeUI(const CoinData& left, const CoinData& right);
};
