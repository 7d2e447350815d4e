// The client event bus: registration, the order of a dispatch and changes of the lists during one, the
// end of a listener, and the global object it is built on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/EventManager.h"
#include "services/GlobalObject.h"
#include "ui/UiTest.h"

namespace {

// Drives the client event bus with listeners that append a line for each call to a vector shared
// by one test, so a single comparison checks who was called and in what order. A listener's
// optional hook runs inside the dispatch, which is how the tests take listeners off, add them or
// destroy them halfway through one. The bus is given plain pointers to objects the tests own, so
// the end of a listener has to take it off its lists. A separate counting type checks how the base
// of the global objects creates, initialises and keeps its one instance.
class Listener : public IClientEventListener {
public:
    Listener(std::string n, std::vector<std::string>& calls) : name(std::move(n)), calls_(calls) {}
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) override {
        // Only the first parameter is recorded: B called for UpSpeed with {"x"} gives
        // "B:UpSpeed:x", and without parameters "B:UpSpeed". The entry is written before the hook
        // runs, so the call shows whatever the hook does to the lists.
        calls_.push_back(name + ":" + engine::EnumToString(type) + (parameters.empty() ? "" : ":" + parameters[0]));
        if (onCall) onCall();
    }
    std::string name;
    std::function<void()> onCall;

private:
    // A reference, so the vector has to be declared before the listeners that write to it.
    std::vector<std::string>& calls_;
};

class EventBusTest : public ui_test::UiTest {
protected:
    // Bound when the fixture is constructed; the last test compares this address with that of a
    // later Instance() call.
    EventManager& bus = EventManager::Instance();
    std::vector<std::string> calls;
};

TEST_F(EventBusTest, ADispatchCallsTheLastRegisteredFirstAndOnlyThatTypesListeners) {
    Listener a("A", calls), b("B", calls), c("C", calls);
    bus.RegisterClientEventListener(ClientEventType::UpSpeed, &a);
    bus.RegisterClientEventListener(ClientEventType::UpSpeed, &b);
    bus.RegisterClientEventListener(ClientEventType::ResetSpeed, &c);
    bus.DispatchClientEvent(ClientEventType::UpSpeed, {"x"});
    // A registered before B, so B comes first. C is on the list of another type and leaves no
    // entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"B:UpSpeed:x", "A:UpSpeed:x"}));
    calls.clear();
    bus.DispatchClientEvent(ClientEventType::HiddenIcon);  // no list: nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, RegisteringTwiceLogsOnceAndKeepsOneEntryAndUnknownRemovalsAreSilent) {
    Listener a("A", calls), never("N", calls);
    bus.RegisterClientEventListener(ClientEventType::ChangeLanguage, &a);
    // Drops whatever the first registration logged, so the count below belongs to the second one.
    log.clear();
    bus.RegisterClientEventListener(ClientEventType::ChangeLanguage, &a);
    EXPECT_EQ(log.count("has been registered for Client Event(ChangeLanguage)."), 1);
    EXPECT_EQ(bus.ListenerCount(ClientEventType::ChangeLanguage), 1);
    log.clear();
    // Two kinds of unknown removal: a listener that is not on an existing list, and a type nobody
    // registered for in this test.
    bus.UnRegisterClientEventListener(ClientEventType::ChangeLanguage, &never);
    bus.UnRegisterClientEventListener(ClientEventType::OpenIcon, &a);
    EXPECT_EQ(log.entries().size(), 0u);
    EXPECT_EQ(bus.ListenerCount(ClientEventType::ChangeLanguage), 1);
    // Emptied, the list stays and a dispatch to it does nothing.
    bus.UnRegisterClientEventListener(ClientEventType::ChangeLanguage, &a);
    bus.DispatchClientEvent(ClientEventType::ChangeLanguage, {"3"});
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, ListsChangedDuringADispatchNeitherSkipNorRepeatAnyone) {
    struct Case {
        const char* name;
        // Which listener (of A, B, C registered in that order) does what in its call.
        std::function<void(Listener& a, Listener& b, Listener& c, EventManager& bus, Listener& late)> arrange;
        std::vector<std::string> calls;
    };
    // A constexpr local can be named in the lambdas below, which capture nothing.
    constexpr ClientEventType T = ClientEventType::OpenInters;
    const Case cases[] = {
        {"the middle one leaves", [](Listener&, Listener& b, Listener&, EventManager& bus, Listener&) {
             // The hook runs after arrange has returned. It captures what the reference parameters
             // refer to, the listener and the bus, and both still exist at the dispatch.
             b.onCall = [&] { bus.UnRegisterClientEventListener(T, &b); };
         },
         {"C", "B", "A"}},
        {"the last one leaves", [](Listener&, Listener&, Listener& c, EventManager& bus, Listener&) {
             c.onCall = [&] { bus.UnRegisterClientEventListener(T, &c); };
         },
         {"C", "B", "A"}},
        {"one takes off another not yet called", [](Listener& a, Listener&, Listener& c, EventManager& bus, Listener&) {
             // C runs first, so A is still waiting when it is taken off. The running dispatch has
             // to notice that and end with B.
             c.onCall = [&] { bus.UnRegisterClientEventListener(T, &a); };
         },
         {"C", "B"}},
        {"one takes off another already called", [](Listener&, Listener& b, Listener& c, EventManager& bus, Listener&) {
             b.onCall = [&] { bus.UnRegisterClientEventListener(T, &c); };
         },
         {"C", "B", "A"}},
        {"one registers a newcomer", [](Listener&, Listener& b, Listener&, EventManager& bus, Listener& late) {
             // The list grows from three to four entries while B is being called. The newcomer
             // waits for a later dispatch, and A still gets its turn.
             b.onCall = [&] { bus.RegisterClientEventListener(T, &late); };
         },
         {"C", "B", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        // New listeners in each pass, so no hook carries over from the case before.
        Listener a("A", seen), b("B", seen), cl("C", seen), late("L", seen);
        for (Listener* l : {&a, &b, &cl}) bus.RegisterClientEventListener(T, l);
        c.arrange(a, b, cl, bus, late);
        bus.DispatchClientEvent(T);
        std::vector<std::string> names;
        // Names are one letter long, so the first character of "C:OpenInters" is enough to show
        // the order.
        for (const std::string& s : seen) names.push_back(s.substr(0, 1));
        EXPECT_EQ(names, c.calls);
        // Some of these are already off the list and late was added in one case only; removing an
        // absent listener does nothing. The next case starts with an empty list.
        for (Listener* l : {&a, &b, &cl, &late}) bus.UnRegisterClientEventListener(T, l);
    }
}

TEST_F(EventBusTest, ADestroyedListenerLeavesEveryListItWasIn) {
    Listener stays("S", calls);
    auto gone = std::make_unique<Listener>("G", calls);
    bus.RegisterClientEventListener(ClientEventType::UpSpeed, &stays);
    bus.RegisterClientEventListener(ClientEventType::UpSpeed, gone.get());
    bus.RegisterClientEventListener(ClientEventType::ResetSpeed, gone.get());
    // Destroyed by another listener's call in the middle of a dispatch, too.
    stays.onCall = [] {};
    // Ends the listener without unregistering it. Its destruction alone has to bring UpSpeed from
    // two entries to one and ResetSpeed from one to none.
    gone.reset();
    EXPECT_EQ(bus.ListenerCount(ClientEventType::UpSpeed), 1);
    EXPECT_EQ(bus.ListenerCount(ClientEventType::ResetSpeed), 0);
    bus.DispatchClientEvent(ClientEventType::UpSpeed);
    bus.DispatchClientEvent(ClientEventType::ResetSpeed);
    EXPECT_EQ(calls, (std::vector<std::string>{"S:UpSpeed"}));

    auto victim = std::make_unique<Listener>("V", calls);
    Listener killer("K", calls);
    bus.RegisterClientEventListener(ClientEventType::OpenBanner, victim.get());
    // Registered after the victim and so called before it, which puts the destruction ahead of the
    // victim's turn.
    bus.RegisterClientEventListener(ClientEventType::OpenBanner, &killer);
    killer.onCall = [&] { victim.reset(); };
    calls.clear();
    bus.DispatchClientEvent(ClientEventType::OpenBanner);
    EXPECT_EQ(calls, (std::vector<std::string>{"K:OpenBanner"}));
    bus.UnRegisterClientEventListener(ClientEventType::UpSpeed, &stays);
    bus.UnRegisterClientEventListener(ClientEventType::OpenBanner, &killer);
}

class Counted : public GlobalObject<Counted> {
public:
    // Static, so they count over all instances: a second construction or a second Init would read
    // 2.
    static inline int made = 0;
    static inline int inits = 0;
    Counted() { ++made; }
    void Init() override { ++inits; }
};

TEST_F(EventBusTest, AGlobalObjectIsMadeAndInitialisedOnceAndKeptByTheManager) {
    Counted* first = Counted::Instance();
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(Counted::made, 1);
    EXPECT_EQ(Counted::inits, 1);
    int kept = 0;
    // Counts the matches instead of stopping at the first, so a missing entry (0) and a double one
    // (2) both fail.
    for (IGlobalObject* o : GlobalObjectManager::GlobalObjects()) kept += o == first ? 1 : 0;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(&EventManager::Instance(), &bus) << "the bus is one global object";
}

}  // namespace
