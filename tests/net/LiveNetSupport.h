#pragma once
// What the tests against the loopback gateway share: the test certificates (made once per program), a
// dispatcher that records the packets its receive threads hand over and the messages it gets, a network
// client that trusts the test chain through a trust file, and waits on real time for the threads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestGateway.h"
#include "TestPki.h"
#include "core/CoreTestFixture.h"
#include "data/FeatureOnOff.h"
#include "data/Settings.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/GameObject.h"
#include "net/NetTestSupport.h"
#include "net/transport/NetworkClient.h"
#include "net/transport/ThreadedConnection.h"

namespace net_test {

inline const test_peers::TestPki& Pki() {
    static const test_peers::TestPki pki;
    return pki;
}

// The dispatcher's receive-thread hook records every packet handed over and keeps Large transfers
// for itself (their bodies are test patterns, not frames); the game hook records the messages.
class LiveHandler : public TestHandler {
public:
    struct Got {
        int16_t id;
        int32_t length;
        int64_t ticks;
    };
    bool HandlePacket_threaded(Network::ThreadedConnection& connection, Network::Packet& packet) override {
        (void)connection;
        int64_t ticks = 0;
        if (packet.m_id == Network::ToInt(Network::PacketID::Pong)) ticks = static_cast<Network::PacketPong&>(packet).ticks;
        std::lock_guard<std::mutex> lock(mutex);
        got.push_back(Got{packet.m_id, packet.m_len, ticks});
        if (ticks == throwOnPongTicks) throw std::runtime_error("hook fault");
        return packet.m_id == Network::ToInt(Network::PacketID::Large);
    }
    void handleMessages(const std::vector<Message>& list) override {
        std::lock_guard<std::mutex> lock(mutex);
        messages.insert(messages.end(), list.begin(), list.end());
    }
    std::vector<Got> packets() {
        std::lock_guard<std::mutex> lock(mutex);
        return got;
    }
    std::vector<Message> seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    int count(MessageType type) {
        int n = 0;
        for (const Message& m : seen()) n += m.myType == type ? 1 : 0;
        return n;
    }
    // A pong echoing this makes the hook throw (set before connections start).
    int64_t throwOnPongTicks = -1;
    std::mutex mutex;
    std::vector<Got> got;
    std::vector<Message> messages;
};

class LiveNetTest : public core_test::CoreTest {
protected:
    using State = Network::ThreadedConnection::State;
    using Gateway = test_peers::TestGateway;

    void SetUp() override {
        CoreTest::SetUp();
        Network::ThreadedConnection::handshakeFailures = 0;
        trustFile = folder_ + "/trust.pem";
        ASSERT_TRUE(Pki().writeTrustFile(trustFile));
        features = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
        engine::GameObject* settingsObject = engine::GameObject::Create("Settings");
        settingsObject->SetActive(false);
        settingsObject->AddComponent<Settings>()->featuresAssetBase = features.get();
        settingsObject->SetActive(true);
        handler = engine::GameObject::Create("Network")->AddComponent<LiveHandler>();
        handler->_start();
        client = handler->gameObject()->AddComponent<Network::NetworkClient>();
        client->setHostDNSUnresolved("localhost");
        client->platformTrustFile = trustFile;
    }
    void TearDown() override {
        gateways.clear();
        CoreTest::TearDown();
        Network::ThreadedConnection::handshakeFailures = 0;
    }

    Gateway& StartGateway(Gateway::Options options = {}) {
        gateways.push_back(std::make_unique<Gateway>(Pki(), options));
        EXPECT_TRUE(gateways.back()->start());
        return *gateways.back();
    }
    // An attempt of its own (not the client's) to the gateway.
    std::shared_ptr<Network::ThreadedConnection> Open(const Gateway& gateway) {
        auto con = std::make_shared<Network::ThreadedConnection>(gateway.host(), gateway.port(), true, 0);
        EXPECT_TRUE(con->start());
        return con;
    }
    // Waits (real time) until `done` or `millis` passed; the dispatcher's lists are drained meanwhile.
    bool WaitUntil(const std::function<bool()>& done, int32_t millis = 10000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        while (std::chrono::steady_clock::now() < until) {
            Brisko::Base::MainBase::unscaledDeltaTime = 0.0f;
            handler->_update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // The state it settles in: Encrypted, or Stopped once the attempt failed.
    State Settle(const std::shared_ptr<Network::ThreadedConnection>& con, int32_t millis = 15000) {
        WaitUntil([&] { return con->getState() == State::Encrypted || con->getState() == State::Stopped; }, millis);
        return con->getState();
    }
    // The client's per-frame step with `dt` seconds of unscaled time (the fixed clock of its schedule).
    void Step(float dt) {
        Brisko::Base::MainBase::unscaledDeltaTime = dt;
        client->Update();
    }

    std::string trustFile;
    std::shared_ptr<FeatureOnOff> features;
    LiveHandler* handler = nullptr;
    Network::NetworkClient* client = nullptr;
    std::vector<std::unique_ptr<Gateway>> gateways;
};

}  // namespace net_test
