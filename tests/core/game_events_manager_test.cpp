/*
 * Checks that the event hub and its listener lists survive a change of scene, and that a newer hub
 * replaces the older one as the instance. Listeners subscribe in Start and unsubscribe in
 * OnDestroy, so a scene's listener leaves the list when its scene goes, while a kept one goes on
 * receiving events. A step is needed after each LoadScene before the new table can hear anything.
 */
#include "core/game_events_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace {

// A play-area listener as the game writes them: subscribes on its first frame, unsubscribes
// when destroyed.
class PushListener : public Behaviour {
public:
    void Start() override {
        GameEventsManager* hub = GameEventsManager::Instance();
        if (hub == nullptr) return;
        hub->OnButtonPressed.Subscribe(this, &PushListener::ButtonPressed);
        hub->OnAmountReceived.Subscribe(this, &PushListener::AmountReceived);
    }
    void OnDestroy() override {
        // The hub is looked up again here because it may be gone by the time the listener is
        // destroyed.
        if (GameEventsManager* hub = GameEventsManager::Instance()) {
            hub->OnButtonPressed.Unsubscribe(this, &PushListener::ButtonPressed);
            hub->OnAmountReceived.Unsubscribe(this, &PushListener::AmountReceived);
        }
    }
    void ButtonPressed() { ++presses; }
    void AmountReceived(const BigNumber& amount) { received = received + amount; }

    int presses = 0;
    BigNumber received;
};

void BuildPlayArea(int) {
    Object::Create("Table")->AddComponent<PushListener>();
}

TEST(GameEventsManager, ALaterHubTakesOverTheInstance) {
    World world;
    LogCapture log;
    auto* first = Object::Create("Events")->AddComponent<GameEventsManager>();
    EXPECT_EQ(GameEventsManager::Instance(), first);
    auto* second = Object::Create("Events")->AddComponent<GameEventsManager>();
    EXPECT_EQ(GameEventsManager::Instance(), second);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(GameEventsManager, TheHubAndItsListsOutliveASwitchOfPlayArea) {
    World world;
    SceneManager::Register(1, "Game", BuildPlayArea);
    SceneManager::Register(3, "Loading", BuildPlayArea);
    // Unlike the keeper below, the hub is not marked by the test to survive loading, so it has to
    // see to that itself.
    auto* hub = Object::Create("GameEvents")->AddComponent<GameEventsManager>();
    Object* keeper = Object::Create("Keeper");
    keeper->AddComponent<PushListener>();
    Object::DontDestroyOnLoad(keeper);

    SceneManager::LoadScene(1);
    world.Step();
    ASSERT_EQ(GameEventsManager::Instance(), hub);
    GameEventsManager::Instance()->OnButtonPressed.Raise();
    GameEventsManager::Instance()->OnAmountReceived.Raise(BigNumber(1500));
    auto* table = Object::Find("Table")->GetComponent<PushListener>();
    EXPECT_EQ(table->presses, 1);
    // 1500 and 1.5 times 1000 are the same amount in two forms.
    EXPECT_TRUE(table->received.Equals(BigNumber(1.5, 1))) << table->received.ToDebugString();

    SceneManager::LoadScene(3);
    world.Step();
    ASSERT_EQ(GameEventsManager::Instance(), hub);
    // The old table unsubscribed when it went; the kept listener and the new table remain.
    EXPECT_EQ(hub->OnButtonPressed.ListenerCount(), 2);

    hub->OnButtonPressed.Raise();
    // The keeper heard both presses, the new table just the second.
    EXPECT_EQ(keeper->GetComponent<PushListener>()->presses, 2);
    EXPECT_EQ(Object::Find("Table")->GetComponent<PushListener>()->presses, 1);
}

}  // namespace
