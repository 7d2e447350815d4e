/*
 * Carries packets and connection events from the producing threads to the main thread and works
 * through them there once a frame. Producers append to whichever list of a pair is current; the
 * main thread swaps the pair and then owns the old list without a lock. The Encrypted and
 * Disconnected messages both run the game's reset, which drops queued packets, so messages are
 * handled before packets. Large transfers are joined on the receive thread and their bytes parsed
 * as further packets. init has to run before packets are dispatched or written, and _start before
 * gateways can be used.
 */
#include "net/protocol/NetworkPacketHandler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "data/Settings.h"
#include "net/protocol/GeneralPacketHandlerEvents.h"
#include "net/transport/NetworkClient.h"

namespace Network {

namespace {

constexpr int32_t kWriteBufferBytes = 102400;
constexpr int32_t kThreadedWriteBufferBytes = 10240;
// Smaller tick values are reserved as signals to the server. sendPing with checkTicks lifts them
// to this value, so an ordinary ping can't be mistaken for one.
constexpr int64_t kPacketPingValidTicksMin = 10000000;
// Lies in the reserved range on purpose. It goes out through sendPingThreaded, which doesn't check
// the range.
constexpr int64_t kPingTicksSendMoreLargePacketData = 1;
constexpr int64_t kLargeChunkBytes = 10240;

}  // namespace

NetworkPacketHandler::NetworkPacketHandler() {
    listPingWaits.reserve(3);
    listMessages1.items.reserve(5);
    listMessages2.items.reserve(5);
    unhandledPackets1.items.reserve(10);
    unhandledPackets2.items.reserve(10);
}

NetworkPacketHandler::~NetworkPacketHandler() {
    // Clears the pointer only when it is ours, so destroying an older handler leaves a newer one
    // registered.
    if (_instance == this) _instance = nullptr;
}

// ---- hand-over lists ----

template <class T>
void NetworkPacketHandler::append(std::atomic<Handover<T>*>& current, T&& item) {
    // The list may stop being current between reading it and taking its lock: then it belongs to the
    // main thread, which handles it without a lock, so the producer tries the new current list.
    for (;;) {
        Handover<T>* list = current.load();
        std::lock_guard<std::mutex> lock(list->monitor);
        if (current.load() != list) continue;
        list->items.push_back(std::move(item));
        // Stored under the lock but read without it: the per-frame checks look at size first and
        // take the lock only when something waits.
        list->size.store(static_cast<int32_t>(list->items.size()));
        return;
    }
}

// The lock on the old list waits for a producer in the middle of a push; one that gets the lock
// later sees that current has changed and tries again. The items stay in the returned list
// although its size is 0, so the caller must empty them before the next swap makes that list
// current, or they would be handled twice.
template <class T>
NetworkPacketHandler::Handover<T>* NetworkPacketHandler::swap(std::atomic<Handover<T>*>& current, Handover<T>& a,
                                                              Handover<T>& b) {
    Handover<T>* old = current.load();
    std::lock_guard<std::mutex> lock(old->monitor);
    current.store(old == &a ? &b : &a);
    old->size.store(0);
    return old;
}

int32_t NetworkPacketHandler::pendingPackets() const { return unhandledPackets.load()->size.load(); }
int32_t NetworkPacketHandler::pendingMessages() const { return listMessages.load()->size.load(); }

void NetworkPacketHandler::addMessage(MessageType type, int64_t data) { append(listMessages, Message{type, data}); }

void NetworkPacketHandler::addPacket(ThreadedConnection& connection, std::unique_ptr<Packet> packet) {
    if (packet == nullptr) return;
    if (HandlePacket_threaded(connection, *packet)) {
        dropPacket(std::move(packet));
        return;
    }
    if (m_handOverDepth > 0)
        m_handOverBatch.push_back(std::move(packet));
    else
        append(unhandledPackets, std::move(packet));
}

void NetworkPacketHandler::endHandOver() {
    if (m_handOverDepth == 0) return;  // no batch open on this thread
    // Adopts the lock that beginHandOver took, so each return below releases exactly one level of
    // the recursive mutex.
    std::lock_guard<std::recursive_mutex> held(m_receiveSide, std::adopt_lock);
    // Nested batches only count down. With two begins the first end brings the depth from 2 to 1
    // and returns, and the second reaches 0 and appends everything.
    if (--m_handOverDepth > 0 || m_handOverBatch.empty()) return;
    // As append, for the whole batch.
    for (;;) {
        Handover<std::unique_ptr<Packet>>* list = unhandledPackets.load();
        std::lock_guard<std::mutex> lock(list->monitor);
        if (unhandledPackets.load() != list) continue;
        if (list->items.empty())
            list->items.swap(m_handOverBatch);  // both keep their storage: the batch takes the list's
        else
            list->items.insert(list->items.end(), std::make_move_iterator(m_handOverBatch.begin()),
                               std::make_move_iterator(m_handOverBatch.end()));
        list->size.store(static_cast<int32_t>(list->items.size()));
        break;
    }
    // After the insert branch the batch still holds moved-from null pointers; clearing drops them
    // and keeps the storage for the next batch.
    m_handOverBatch.clear();
}

// ---- lifecycle ----

void NetworkPacketHandler::init() {
    m_bdRead = ByteData();
    m_dataWrite = std::make_shared<ByteArray>(kWriteBufferBytes);
    m_bdWrite = ByteData();
    // Shares the buffer with m_dataWrite: what a packet writes through m_bdWrite is what flushData
    // sends.
    m_bdWrite.m_data = m_dataWrite;
    listMessages.store(&listMessages1);
    unhandledPackets.store(&unhandledPackets1);
    serverTime_epochTicks = Tools::TicksEpoch;
    m_bdThreadedWrite = ByteData();
    m_bdThreadedWrite.m_data = std::make_shared<ByteArray>(kThreadedWriteBufferBytes);
    customTimeoutList.Clear();
    // Indexed directly by packet id, so the table must be full size before the first dispatch and
    // must not be resized while a handler runs.
    packetInfos.assign(static_cast<size_t>(ToInt(PacketID::MAX)), PacketInfo{});
    generalEvents = std::make_unique<GeneralPacketHandlerEvents>(*this);
    // handlePacket returns false for this id, so it is this handler that makes the packet count as
    // handled. The lambda looks generalEvents up when called.
    packetInfos[static_cast<size_t>(ToInt(PacketID::ResolveSomeId))].handlerAfter = [this](Packet& packet) {
        generalEvents->handlePacket_FriendsHighscores(packet);
    };
    isoCountryCode.clear();
    firstSeenIsoCountryCode.clear();
    _instance = this;
}

// Asks the game for networkVersion, so it can't be folded into the base constructor, where the
// derived object doesn't exist yet. Without a client the gateway list starts with an empty host
// name and port 9051.
void NetworkPacketHandler::_start() {
    NetworkClient* client = NetworkClient::instance();
    gatewayList = std::make_unique<GatewayList>(networkVersion(), client != nullptr ? client->hostDNS : std::string(),
                                                client != nullptr ? client->hostGamePort : uint16_t{9051});
    Settings* settings = Settings::instance();
    const FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
    if (features != nullptr && features->officeServerTest) {
        Log::WriteWarning(typeid(NetworkPacketHandler), ": local office server test");
        const GeneralAssetsSettings* general = settings->generalAssetsSettings.get();
        if (general != nullptr) gatewayList->hostDns = general->officeTestServerDns;
        gatewayList->alternateUdpPort = 123;
    }
    if (features != nullptr && features->lanNetworking) Log::WriteWarning(typeid(NetworkPacketHandler), ": lan networking");
}

// Returns to the logged-out state. The message lists are left alone because handleBuiltInMessages
// calls reset while walking one of them. server_versionLast, the internet access flags and the
// server clock also survive, so they carry over to the next connection.
void NetworkPacketHandler::_reset() {
    server_version = 0;
    userId = 0;
    sessionToken = 0;
    facebookId = 0;
    googleId = 0;
    saveReceived = false;
    registeredNow = false;
    configLoadedNow = false;
    encrypted = false;
    clientConfigsRequested = false;
    clientConfigsReceived = false;
    _waitingForClaimPromoCode = false;
    // The join belongs to the receive thread: it drops the transfer at its next chunk.
    m_dropLargePacketData = true;
    if (m_dataWrite != nullptr) m_dataWrite->count = 0;
    customTimeoutList.Clear();
    // Pending callbacks are dropped without being called; whoever waits for a pong must cope with
    // silence after a reset.
    listPingWaits.clear();
    // Two swaps empty both lists and leave the same one current as before. This matters when a
    // packet handler triggers the reset: if list 1 is being handled and 2 is current, the passes
    // empty 2, then 1, and 2 is current again. A single pass would make list 1 current, and
    // producers would fill it while handlePackets still reads it without a lock.
    for (int i = 0; i < 2; ++i) recyclePackets(swap(unhandledPackets, unhandledPackets1, unhandledPackets2)->items);
    pingTotalMillis = 0;
    pingTotalCount = 0;
    queuedBytesOnServer = 0;
    if (generalEvents != nullptr) generalEvents->resetSocialState();
    if (NetworkClient* client = NetworkClient::instance()) {
        client->tried_ipv4 = 0;
        client->tried_ipv6 = 0;
    }
    if (gatewayList != nullptr) gatewayList->clearTriedGateways();
    if (puzzleSolver != nullptr) {
        puzzleSolver->keepalive().store(0);
        puzzleSolver.reset();
    }
}

// ---- per frame ----

void NetworkPacketHandler::_update() {
    const float dt = Brisko::Base::MainBase::unscaledDeltaTime;
    // Adds up the time since the last pong, which sets it back to zero; getTicksServer adds it to
    // the server time of that pong.
    serverTime_accumulator += dt;
    NetworkClient* client = NetworkClient::instance();
    const bool onHold = client != nullptr && client->onHold();
    if (gatewayList != nullptr) {
        gatewayList->Update(dt, onHold);
        // Events queued again for the next frame go behind the ones handled now.
        const size_t n = gatewayList->events.size();
        // Kept events are packed into the front slots. If one of three events is kept, requeued
        // ends at 1 and slots 1 and 2 are erased. Writing there is fine because requeued never
        // passes i.
        size_t requeued = 0;
        for (size_t i = 0; i < n; ++i) {
            // A copy, since handling may add events and move the vector's storage.
            const GatewayList::Event event = gatewayList->events[i];
            switch (event) {
                case GatewayList::Event::UpdateRequired:
                    // No exact server version is known here; any non-zero value other than our own
                    // makes needToUpdate true, so version 40 stores 41.
                    server_versionLast = static_cast<int16_t>(networkVersion() + 1);
                    addMessage(MessageType::UpdateRequired, server_versionLast);
                    break;
                case GatewayList::Event::FirstPingReceived:
                    // While the client is on hold the event is kept and looked at again each
                    // frame, so the connection attempt starts once the hold ends.
                    if (onHold)
                        gatewayList->events[requeued++] = event;
                    else
                        startCheckingNetwork();
                    break;
                case GatewayList::Event::AllPingsReceived:
                case GatewayList::Event::LoadBalancerDone: break;
            }
        }
        // Events the handling added behind the handled ones stay too.
        gatewayList->events.erase(gatewayList->events.begin() + static_cast<std::ptrdiff_t>(requeued),
                                  gatewayList->events.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Must come before checkPackets: Encrypted sets the flag that checkPackets tests, and
    // Disconnected discards packets of the ended connection before they can be handled.
    checkMessages();
    if (customTimeoutList.checkForTimeouts(dt)) disconnect();
    if (puzzleSolver != nullptr && puzzleSolver->update()) {
        registeredNow = true;
        generalEvents->LoginClient_SolverFinished();
    }
    checkSomeIdResolve();
    checkPackets();
}

void NetworkPacketHandler::checkMessages() {
    if (listMessages.load()->size.load() == 0) return;
    Handover<Message>* old = swap(listMessages, listMessages1, listMessages2);
    // The game's hook sees the messages first, while userId and sessionToken are still those of
    // the old connection; the built-in handling may reset them.
    handleMessages(old->items);
    handleBuiltInMessages(old->items);
    old->items.clear();
}

void NetworkPacketHandler::handleBuiltInMessages(const std::vector<Message>& list) {
    for (const Message& m : list) {
        switch (m.myType) {
            case MessageType::Encrypted:
                if (gatewayList != nullptr) gatewayList->stopCheckingLoadBalancer();
                // The reset clears encrypted, so the flag can only be set after it. It also throws
                // away packets queued before this message is handled.
                reset();
                encrypted = true;
                generalEvents->connected();
                ticksStartedConnecting = m.data;
                AddInternetAccessFlags(InternetAccessFlags::TLS);
                break;
            case MessageType::Disconnected: reset(); break;
            case MessageType::Ping:
                ++pingTotalCount;
                // Ticks are 100 ns, 10,000 to a millisecond: 259,999 ticks add 25 ms. Negative
                // durations count as 0 but still raise pingTotalCount.
                pingTotalMillis += static_cast<int32_t>(std::max<int64_t>(0, m.data) / 10000);
                AddInternetAccessFlags(InternetAccessFlags::TCP);
                break;
            case MessageType::ConnectOkStartHandshake:
            case MessageType::TcpReply: AddInternetAccessFlags(InternetAccessFlags::TCP); break;
            case MessageType::WaitingForMoreData:
                // Data is still arriving, so the config request gets its full time again instead
                // of timing out in the middle of a long transfer.
                customTimeoutList.restartCustomTimeout(CustomTimeout::Reason::RequestClientConfigs);
                clientConfigsWaitingForData = static_cast<int32_t>(m.data);
                break;
            case MessageType::UdpReply:
                AddInternetAccessFlags(InternetAccessFlags::UDP);
                if (m.data == 1 && gatewayList != nullptr && gatewayList->isPingSweepRunning())
                    gatewayList->dropPendingTcpQuery();
                break;
            default: break;
        }
    }
}

void NetworkPacketHandler::checkPackets() {
    if (unhandledPackets.load()->size.load() == 0) return;
    Handover<std::unique_ptr<Packet>>* old = swap(unhandledPackets, unhandledPackets1, unhandledPackets2);
    // Packets that arrive while the connection isn't encrypted are recycled without being handled.
    if (encrypted.load()) handlePackets(old->items);
    recyclePackets(old->items);
}

void NetworkPacketHandler::recyclePackets(std::vector<std::unique_ptr<Packet>>& list) {
    // Entries that handlePackets has taken out are null by now.
    for (std::unique_ptr<Packet>& packet : list) m_packetPool.recycleInPlace(packet);
    list.clear();
    m_packetPool.flush();
}

void NetworkPacketHandler::handlePackets(std::vector<std::unique_ptr<Packet>>& list) {
    // A handler may reset the handler (and so empty this list): the size is read again each step, and
    // the packet being handled is taken out of the list first.
    for (size_t i = 0; i < list.size(); ++i) {
        std::unique_ptr<Packet> packet = std::move(list[i]);
        if (packet == nullptr) continue;
        dispatch(*packet);
        // The packet goes back to the pool as soon as dispatch returns, so a handler that needs
        // its data later has to copy it.
        m_packetPool.recycle(std::move(packet));
    }
}

void NetworkPacketHandler::dispatch(Packet& packet) {
    const int16_t id = packet.m_id;
    // Guards the table index below; 0 and negative ids are refused as well.
    if (id < 1 || id > 32) {
        Log::WriteError("unknown packet " + std::to_string(id) + " " + packetIdToName(id));
        return;
    }
    PacketInfo& info = packetInfos[static_cast<size_t>(id)];
    // Packets of a disabled id are dropped silently and don't appear in the counters.
    if (info.disableReceive) return;
    ++info.countReceived;
    info.bytesReceived += packet.m_len;
    bool handled = false;
    if (info.handlerBefore) {
        // Runs a copy, so a handler may replace or clear its own table entry without destroying
        // the function being executed.
        DHandlePacket before = info.handlerBefore;
        before(packet);
        handled = true;
    } else {
        handled = handlePacket(packet);
    }
    // Tested after the first handler has run, so a handlerAfter installed by it already gets this
    // packet.
    if (info.handlerAfter) {
        DHandlePacket after = packetInfos[static_cast<size_t>(id)].handlerAfter;
        after(packet);
        handled = true;
    }
    if (!handled) Log::WriteError("packet not handled " + std::to_string(id) + " " + packetIdToName(id));
}

// Returning false isn't a failure: it leaves the packet to the game's handlerAfter, and dispatch
// logs an error only if there is none. The casts rely on m_id matching the packet's concrete type.
bool NetworkPacketHandler::handlePacket(Packet& packet) {
    switch (static_cast<PacketID>(packet.m_id)) {
        case PacketID::Pong: handlePacket_Pong(static_cast<PacketPong&>(packet)); return true;
        case PacketID::Version: generalEvents->handlePacket_Version(static_cast<PacketVersion&>(packet)); return true;
        case PacketID::LoginClient:
            generalEvents->handlePacket_LoginClient(static_cast<PacketLoginClient&>(packet));
            return true;
        case PacketID::InfoValue: generalEvents->handlePacket_InfoValue(static_cast<PacketInfoValue&>(packet)); return true;
        case PacketID::SomeLogin: handlePacket_SomeLogin(static_cast<PacketSomeLogin&>(packet)); return true;
        case PacketID::ClientConfigs:
            // Configs need a user id of at least 10 and a received save. A refused packet still
            // returns true, so dispatch doesn't log it a second time.
            if (userId >= VALID_USERID && saveReceived.load())
                handlePacket_ClientConfigs(static_cast<PacketClientConfigs&>(packet));
            else
                Log::WriteError("not logged in. Cannot receive " + packetIdToName(packet.m_id));
            return true;
        case PacketID::ClaimPromoCode:
            _waitingForClaimPromoCode = false;
            customTimeoutList.clearCustomTimeout(CustomTimeout::Reason::PromoCode);
            return false;
        case PacketID::ResolveSomeId: handlePacket_ResolveSomeId(static_cast<PacketResolveSomeId&>(packet)); return false;
        case PacketID::GDPRRequest: handlePacket_GDPR(static_cast<PacketGDPR&>(packet)); return false;
        case PacketID::SaveDataPelo:
        case PacketID::SharedData:
        case PacketID::Ping:
        case PacketID::SaveData:
        case PacketID::GetBossDifficultyReply:
        case PacketID::SaveDataDrofa:
        case PacketID::GetHighscores: return false;
        default: Log::WriteError("unhandled packet " + std::to_string(packet.m_id)); return false;
    }
}

// ---- pings and the server clock ----

void NetworkPacketHandler::handlePacket_Pong(PacketPong& packet) {
    // The packet counts from the epoch; adding serverTime_epochTicks gives absolute ticks.
    serverTime_ticksServer = packet.ticksServer + serverTime_epochTicks;
    serverTime_accumulator = 0.0f;
    for (size_t i = listPingWaits.size(); i-- > 0;) {
        if (listPingWaits[i].ticks != packet.ticks) continue;
        // The callback is moved out and its entry erased before the call, so it may send another
        // ping or reset the handler without touching an entry in use.
        DPingFinished finished = std::move(listPingWaits[i].finished);
        listPingWaits.erase(listPingWaits.begin() + static_cast<std::ptrdiff_t>(i));
        if (finished) finished(packet.ticks);
        // The callback may have shortened the list. If it cleared the list while i was 2, i
        // becomes 0 and the loop ends instead of reading past the end.
        i = std::min(i, listPingWaits.size());
    }
}

// Last pong's server time plus the time since: 1.5 s adds 15,000,000 ticks. The product is made in
// double because a float can't hold every whole tick above 16,777,216, about 1.7 s. Before the
// first pong the local clock is returned, with an error logged if networking is enabled.
int64_t NetworkPacketHandler::getTicksServer() {
    if (serverTime_ticksServer != 0)
        return serverTime_ticksServer + static_cast<int64_t>(static_cast<double>(serverTime_accumulator) * 1000.0 * 10000.0);
    if (isNetworkingEnabled()) Log::WriteError("getTicksServer() called too early");
    return Tools::getTicks();
}

int32_t NetworkPacketHandler::GetServerTimeInIntFormatMinusEpoch() {
    // Whole seconds, rounded toward zero; the int32 lasts about 68 years from the epoch.
    return static_cast<int32_t>((getTicksServer() - serverTime_epochTicks) / 10000000);
}

float NetworkPacketHandler::elapsedSinceServerTicks(int64_t ticks) {
    // Divides to whole milliseconds before turning to float, which keeps the number small enough
    // to be precise: 12,345,678 ticks give 1234 ms, so 1.234 s. A moment in the future gives a
    // negative result.
    return static_cast<float>((getTicksServer() - ticks) / 10000) / 1000.0f;
}

bool NetworkPacketHandler::sendPing(int64_t ticks, DPingFinished callback, bool checkTicks) {
    if (!canSendPackets()) return false;
    if (ticks == 0) ticks = Tools::getTicks();
    if (checkTicks && ticks <= kPacketPingValidTicksMin - 1) {
        Log::WriteError("reserved ticks value used " + std::to_string(ticks));
        ticks = kPacketPingValidTicksMin;
    }
    const bool waits = static_cast<bool>(callback);
    // Stored with the final ticks value, after the replacements above, because the pong is matched
    // by exactly that number.
    if (waits) listPingWaits.push_back(PingWait{ticks, std::move(callback)});
    PacketPing ping(ToInt(PacketID::Ping));
    ping.ticks = ticks;
    ping.ticksServer = 0;
    ping.write(m_bdWrite);
    const bool sent = flushData();
    // Relies on our wait still being the last entry, so nothing on the way to sendData may add
    // another.
    if (!sent && waits) listPingWaits.pop_back();
    return sent;
}

// Uses its own writer because m_bdWrite may hold a half-written packet of the main thread. No wait
// is registered, so no callback follows the pong.
bool NetworkPacketHandler::sendPingThreaded(int64_t ticks, int64_t ticksServer) {
    if (!canSendPackets()) return false;
    PacketPing ping(ToInt(PacketID::Ping));
    ping.ticks = ticks;
    ping.ticksServer = ticksServer;
    ping.write(m_bdThreadedWrite);
    NetworkClient* client = NetworkClient::instance();
    const bool sent = client != nullptr && client->sendData(m_bdThreadedWrite.m_data->data(), m_bdThreadedWrite.m_data->count);
    m_bdThreadedWrite.m_data->Clear();
    return sent;
}

bool NetworkPacketHandler::flushData() {
    if (m_dataWrite == nullptr) return false;
    NetworkClient* client = NetworkClient::instance();
    bool sent = false;
    if (client != nullptr)
        sent = client->sendData(m_dataWrite->data(), m_dataWrite->count);
    else
        Log::WriteError("no connection open. Cannot send data");
    // Bytes of a failed send are lost, not kept for a retry; the caller has to write its packets
    // again.
    m_dataWrite->count = 0;
    return sent;
}

bool NetworkPacketHandler::canSendPackets() const {
    const NetworkClient* client = NetworkClient::instance();
    return encrypted.load() && client != nullptr && client->connected.load() && saveReceived.load();
}

bool NetworkPacketHandler::isLoggedIn() const { return canSendPackets() && clientConfigsReceived; }

// 0 means that no differing version has been reported; startCheckingLoadBalancer sets it back to
// that.
bool NetworkPacketHandler::needToUpdate() { return server_versionLast != 0 && server_versionLast != networkVersion(); }

void NetworkPacketHandler::AddInternetAccessFlags(InternetAccessFlags flags) {
    const uint8_t before = internetAccessFlags;
    internetAccessFlags = static_cast<uint8_t>(internetAccessFlags | static_cast<uint8_t>(flags));
    // Passes the newly set flags first, then all of them: with TCP (4) known, adding TLS (8)
    // passes 8 and 12. A repeated flag still makes the call, with 0 as the first argument.
    if (SettingsBase* settings = SettingsBase::instance())
        settings->GotInternetAccess(internetAccessFlags & ~before, internetAccessFlags);
}

// 0x4544 gives "DE": 0x44 is 'D' and 0x45 is 'E'. The upper 16 bits are ignored, and 0 gives two
// NUL characters, not an empty string.
std::string NetworkPacketHandler::UnpackIntCountryCode(int32_t value) {
    std::string code(2, '\0');
    code[0] = static_cast<char>(value & 0xFF);
    code[1] = static_cast<char>((value >> 8) & 0xFF);
    return code;
}

// ---- connecting ----

void NetworkPacketHandler::startConnecting() {
    // The game that an application reload started connects again; quit and data-deletion holds stay.
    if (NetworkClient* client = NetworkClient::instance()) client->endHold(NetworkClient::HoldReload);
    if (gatewayList != nullptr) gatewayList->startDnsLookup(gatewayList->getHostDns());
}

void NetworkPacketHandler::startCheckingLoadBalancer() {
    if (gatewayList != nullptr) gatewayList->startCheckingLoadBalancer();
    server_versionLast = 0;
}

void NetworkPacketHandler::applicationResumed() {
    if (gatewayList != nullptr) gatewayList->applicationResumed();
    startCheckingLoadBalancer();
}

void NetworkPacketHandler::startCheckingNetwork() {
    NetworkClient* client = NetworkClient::instance();
    // checkingNetworkStatus keeps a second call from starting another attempt while one is under
    // way.
    if (client == nullptr || client->checkingNetworkStatus) return;
    client->checkingNetworkStatus = true;
    client->timeSinceLastConnectTry = 0.0f;
    client->tryConnecting();
}

void NetworkPacketHandler::disconnect() {
    // Cleared before the socket is shut down, so canSendPackets already refuses new sends and
    // checkPackets discards what is still queued.
    encrypted = false;
    if (NetworkClient* client = NetworkClient::instance()) client->shutdownSocket(ThreadedConnection::State::Disconnected);
}

bool NetworkPacketHandler::setNewServer() {
    if (gatewayList == nullptr) {
        Log::WriteErrorThreaded("no gateway found");
        return false;
    }
    NetworkClient* client = NetworkClient::instance();
    std::optional<GatewayList::Gateway> gateway = gatewayList->getNextGateway(networkVersion());
    if (!gateway) {
        // With no gateway left, the tried marks are cleared and the load balancer check is started
        // unless it is running. The list is then asked once more, and a second empty answer ends
        // in false.
        if (client != nullptr) {
            client->tried_ipv4 = 0;
            client->tried_ipv6 = 0;
        }
        if (!gatewayList->isCheckingLoadBalancer()) gatewayList->startCheckingLoadBalancer();
        gateway = gatewayList->getNextGateway(networkVersion());
        if (!gateway) {
            Log::WriteErrorThreaded("no gateway found");
            return false;
        }
    }
    if (client != nullptr) client->setNewServer(gateway->ipv4, gateway->port4, gateway->ipv6, gateway->port6);
    return true;
}

// ---- receive thread ----

bool NetworkPacketHandler::HandlePacket_threaded(ThreadedConnection& connection, Packet& packet) {
    if (packet.m_id != ToInt(PacketID::Large)) return false;
    handleLarge(connection, static_cast<PacketLarge&>(packet));
    return true;
}

// The first chunk announces the total, later ones are appended, and the one with nothing remaining
// completes the transfer. For 25,000 bytes the chunks could be 10,240 with 14,760 remaining,
// 10,240 with 4,520 remaining, and 4,520 with 0.
void NetworkPacketHandler::handleLarge(ThreadedConnection& connection, PacketLarge& packet) {
    const std::string conId = " conId " + std::to_string(connection.id);
    auto endConnection = [&](const std::string& why) {
        Log::WriteErrorThreaded("large packet " + why + conId);
        m_largePacketData.reset();
        connection.sleepAfterSend.store(0);
        connection.close();
    };
    // Reads and clears the request in one step. The chunk at hand is then treated as the first of
    // a new transfer.
    if (m_dropLargePacketData.exchange(false)) m_largePacketData.reset();
    if (m_largePacketData == nullptr) {
        // Summed in 64 bits, since two int32 lengths could overflow before the range check.
        const int64_t total = static_cast<int64_t>(packet.dataLen) + packet.dataRemaining;
        if (total < 0 || total > kMaxLargeTotal) {
            endConnection("total " + std::to_string(total) + " outside 0 ... " + std::to_string(kMaxLargeTotal));
            return;
        }
        m_largePacketData = std::make_unique<ByteArray>(static_cast<int32_t>(std::max<int64_t>(total, 1)));
        // Slows sending after earlier disconnections during config requests: 3 of them give 300,
        // and 10 or more give the cap of 1000. A completed transfer sets the count back to 0.
        connection.sleepAfterSend.store(std::min(100 * customTimeoutList.requestClientConfigsDisconnections.load(), 1000));
    }
    const int64_t held = m_largePacketData->count;
    const int64_t announced = m_largePacketData->capacity();
    // What is held, this chunk and what it says remains must fit the first announcement. With
    // 25,000 announced and 20,480 held, a chunk of 4,520 claiming 100 more makes 25,100 and ends
    // the connection. A negative remainder counts as 0.
    if (held + packet.dataLen > announced || held + packet.dataLen + std::max(0, packet.dataRemaining) > announced) {
        endConnection("chunk of " + std::to_string(packet.dataLen) + " overruns the announced " + std::to_string(announced));
        return;
    }
    if (packet.dataRemaining > 0) sendPingThreaded(kPingTicksSendMoreLargePacketData, kLargeChunkBytes);
    if (packet.dataLen > 0) m_largePacketData->AddRange(packet._data);
    if (packet.dataRemaining > 0) {
        customTimeoutList.restartCustomTimeout(CustomTimeout::Reason::RequestClientConfigs);
        clientConfigsWaitingForData = packet.dataRemaining;
        return;
    }
    // Moved out before parsing, so a large packet inside the joined bytes finds no transfer open
    // and starts its own.
    std::unique_ptr<ByteArray> joined = std::move(m_largePacketData);
    connection.sleepAfterSend.store(0);
    customTimeoutList.requestClientConfigsDisconnections = 0;
    // The outermost transfer completes at depth 0, so four levels are parsed and a fifth ends the
    // connection, which bounds the recursion through readPackets.
    if (m_largeDepth >= kMaxLargeDepth) {
        endConnection("nested deeper than " + std::to_string(kMaxLargeDepth));
        return;
    }
    int32_t count = joined->count;
    std::vector<uint8_t> bytes(joined->data(), joined->data() + joined->count);
    // Frees the joined buffer before the recursion, so nested transfers don't each keep a second
    // copy alive.
    joined.reset();
    int32_t capacity = static_cast<int32_t>(bytes.size());
    ++m_largeDepth;
    ThreadedConnection::readPackets(connection, count, bytes, capacity);
    --m_largeDepth;
}

// ---- client configs ----

void NetworkPacketHandler::ApplyAllClientConfigsNow() {
    // Cleared first, so a request raised while the configs are being applied isn't lost.
    needToApplyClientConfigs = false;
    ApplyAllClientConfigs();
    ClientConfigsApplied();
}

}  // namespace Network
