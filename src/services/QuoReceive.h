#pragma once
// The receiver of the publisher's answers: a component on the persistent object "QuoReceive". The
// Android side sends it one JSON text {"type": n, "msg": text} per answer (recieveMessageFromAndroid);
// the receiver hands it to the transport's handler slot of that kind. A text that is not such an object,
// or whose "msg" is not what its type carries, is logged and dropped. Main thread only.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"

class SdkInterface;

class QuoReceive : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "QuoReceive";

    // The receiver, or null before the facade made it.
    static QuoReceive* instance() { return instance_.get(); }

    // The SDK user is logged in (set by a login report, cleared by a logout report).
    static inline bool IsLogin = false;
    // The start-up splash was requested.
    static inline bool IsShowLogin = false;

    void Awake() override;

    // One answer of the Android side.
    void recieveMessageFromAndroid(const std::string& text);
    // The same, handed to that transport (tests hand it their own).
    static void Handle(SdkInterface& transport, const std::string& text);

private:
    static inline engine::Ptr<QuoReceive> instance_;
};
