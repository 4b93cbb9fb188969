// Every field that shows an amount keeps the widest amount of each notation inside its box: on
// the main screen, in the windows and in the bonus levels, with values from zero past 1e300,
// negative values and NaN. The fields are the ones the scene setup gives an amount; each is
// filled with its own text, every amount in it replaced by the widest one.
#include "game_fixture.h"

#include "core/number_notation.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "scenes/notation_setup.h"
#include "scenes/show_targets.h"
#include "ui/settings_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace {

/// Width of `text` in ems.
float EmWidth(const std::string& text, const GlyphMetrics& metrics) {
    float width = 0.0f;
    for (size_t at = 0; at < text.size();)
        width += metrics.Advance(TextLayout::NextCodepoint(text, at));
    return width;
}

/// The widest display text of `notation` over amounts from zero past 1e300 of both signs, NaN
/// and the plain forms below 1000.
std::string Widest(NumberNotation notation, const GlyphMetrics& metrics) {
    std::vector<BigNumber> values = {BigNumber::Zero(),
                                     BigNumber(std::numeric_limits<double>::quiet_NaN(), 3)};
    for (int32_t m = 0; m <= 102; ++m) {
        for (double c : {1.0, 4.44, 44.4, 444.0, 8.88, 88.8, 888.0, 9.99, 99.9, 999.0, 0.999}) {
            values.emplace_back(c, m);
            values.emplace_back(-c, m);
        }
    }
    std::string widest;
    float widestEm = -1.0f;
    for (const BigNumber& value : values) {
        for (const char* format : {"", "F1"}) {
            const std::string text = NumberNotations::Text(value, notation, format);
            if (const float em = EmWidth(text, metrics); em > widestEm) {
                widest = text;
                widestEm = em;
            }
        }
    }
    return widest;
}

/// An amount as the notations write it ("1.50K", "-9.99e306", "NaN"); the markup's tags are
/// taken out of the text before it is searched.
const std::regex kAmount(R"(NaN|-?[0-9][0-9.]*(e-?[0-9]+)?[A-Za-z]*(\xe1\xb5\x97\xca\xb0)?)");

/// `text` with every amount outside the markup's tags replaced by `amount`.
std::string WithAmount(const std::string& text, const std::string& amount) {
    std::string result;
    size_t at = 0;
    while (at < text.size()) {
        const size_t tag = text.find('<', at);
        const size_t end = tag == std::string::npos ? text.size() : tag;
        result += std::regex_replace(text.substr(at, end - at), kAmount, amount);
        if (tag == std::string::npos) break;
        const size_t close = text.find('>', tag);
        const size_t next = close == std::string::npos ? text.size() : close + 1;
        result += text.substr(tag, next - tag);
        at = next;
    }
    return result;
}

struct Field {
    /// What --show opens first ("" for the main screen).
    const char* target;
    /// The end of the field's object path.
    const char* path;
};

// Every field the scene setup fills with an amount.
const Field kFields[] = {
    {"", "Overlay/Balance"},
    {"", "HUD/Keys/Face/Count"},
    {"", "HUD/Button Level/Face/Push Value"},
    {"", "Task Panel Face/Task Progress/Task Count"},
    {"", "Vault Label/Vault Progress/Vault Count"},
    {"upgrades", "Button Value Face/Push Value"},
    {"upgrades", "Upgrade Row/Card/Card Face/Buy/Label"},
    {"companions", "Companion Row/Buy/Label"},
    {"map", "mapsWindow/Card/Card Face/Total Income"},
    {"map", "World Entry/Income"},
    {"shop", "Coin Pack/Reward"},
    {"missions", "Mission Row/Description"},
    {"missions", "Mission Row/Progress/Count"},
    {"achievements", "Achievement Row/Card/Card Face/Title"},
    {"achievements", "Achievement Row/Card/Card Face/Progress/Count"},
    {"statistics", "TOTAL_MONEY_COLLECTED/Value"},
    {"statistics", "TOTAL_PUSH_BUTTON_TAPS/Value"},
    {"login", "Day 1 Face/Count"},
    {"login", "Day 7 Face/Count"},
    {"gifts", "freeGiftWindow/Card/Card Face/Gift 1/Reward"},
    {"collection", "collectionWindow/Card/Card Face/Bonus"},
    {"piggy_reward", "piggyRewardWindow/Card/Card Face/Reward"},
    {"offline_reward", "offlineRewardWindow/Card/Card Face/Reward"},
    {"offline_reward", "offlineRewardWindow/Card/Card Face/Itemised"},
    {"mission_reward", "missionRewardWindow/Card/Card Face/Reward"},
    {"daily_bonus", "dailyBonusWindow/Card/Card Face/Hype"},
    {"pig_invite", "pigWindow/Card/Card Face/Hype"},
    {"flappy_invite", "flappyCoinWindow/Card/Card Face/Hype"},
    {"pig", "Pig Screen/Deposit Value"},
    {"pig", "Pig Screen/Deposit Progress/Total"},
    {"flappy", "Flappy Overlay/Prize"},
    {"rhythm", "Rhythm Overlay/Prize"},
};

std::string PathOf(const Object* object) {
    std::string path = object->name;
    for (const Transform* t = object->transform().Parent(); t != nullptr; t = t->Parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class NumberFieldsTest : public GameFixture {
protected:
    void TearDown() override {
        NumberNotations::SetDisplay(NumberNotation::Suffix);
        GameFixture::TearDown();
    }

    void Settle(int frames) {
        for (int i = 0; i < frames; ++i)
            world->Step();
    }
};

TEST_F(NumberFieldsTest, TheWidestAmountOfEachNotationFitsEveryAmountField) {
    Boot();
    RevealEveryFeature();
    PlayerCurrency::Active()->AddMoney(BigNumber(1.5, 101), true);
    Settle(30);
    for (const Field& field : kFields) {
        SCOPED_TRACE(std::string(field.target) + " " + field.path);
        if (*field.target != '\0') {
            ASSERT_TRUE(ShowTargets::Open(field.target));
        }
        Settle(30);
        std::vector<Text*> texts;
        Object::FindObjectsOfType(texts);
        int checked = 0;
        for (Text* text : texts) {
            if (!EndsWith(PathOf(text->gameObject()), field.path)) continue;
            ++checked;
            const std::string shown = text->text;
            const glm::vec2 box = RectTransform::Of(text->gameObject())->Size();
            const ApproximateMetrics metrics(text->bold);
            for (NumberNotation notation : NumberNotations::kAll) {
                const std::string widest = Widest(notation, metrics);
                text->text = WithAmount(shown, widest);
                const TextLayout layout = text->Layout(metrics, box);
                EXPECT_LE(layout.Width(), box.x + 0.01f) << text->text;
                EXPECT_LE(layout.Height(), box.y + 0.01f) << text->text;
                // A line breaks inside a word only when the word alone is wider than the line.
                EXPECT_LE(EmWidth(widest, metrics) * layout.fontSize, box.x + 0.01f)
                    << text->text << " breaks inside the amount";
            }
            text->text = shown;
        }
        EXPECT_GT(checked, 0) << "no such field";
    }
}

TEST_F(NumberFieldsTest, TheSettingsRowSwitchesTheBalanceAndKeepsTheChoice) {
    Boot();
    RevealEveryFeature();
    PlayerCurrency::Active()->AddMoney(BigNumber(1.5, 101), true);
    Settle(30);
    const Text* balance = Object::Find("Balance")->GetComponent<Text>();
    EXPECT_EQ(balance->text, "<sprite=0> 1.50cl");

    ASSERT_TRUE(ShowTargets::Open("settings"));
    Settle(30);
    ASSERT_TRUE(SettingsManager::Active()->Press(NotationSetup::kRow));
    Settle(2);
    EXPECT_EQ(balance->text, "<sprite=0> 1.50e303");
    ASSERT_TRUE(SettingsManager::Active()->Press(NotationSetup::kRow));
    Settle(2);
    EXPECT_EQ(balance->text, "<sprite=0> 1.50e303") << "engineering, 303 being a multiple of 3";
    EXPECT_EQ(Prefs::GetInt(NumberNotations::NUMBER_NOTATION), 2);

    Restart();
    EXPECT_EQ(NumberNotations::Display(), NumberNotation::Engineering);
    EXPECT_EQ(NumberNotations::Text(BigNumber(12345), NumberNotation::Engineering), "12.3e3");
}

}  // namespace
