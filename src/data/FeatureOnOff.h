#pragma once
// The features asset "XFiles/Features": build switches that every subsystem reads through the settings
// component. The server never replaces it.
#include <cstdint>
#include <vector>

#include "engine/assets/ScriptableObject.h"

// TODO(stub): the other switches, the load-balancer test settings and the field registration.
class FeatureOnOffAssetBase : public engine::ScriptableObject {
public:
    bool networking = false;
    // Log::DetailedDebugLevels bits of the detailed debug channels that are written.
    int32_t detailedDebugLevels = 0;
    bool sendBuiltInErrorsToCrashReporter = true;
    bool sendCustomErrorsToCrashReporter = false;
    bool debugMessageTimestamp = false;
    bool debugMessageFrameNumber = false;
};

class FeatureOnOff : public FeatureOnOffAssetBase {};

// The server's integer values (held by the main object as Main::ccIntValues).
// TODO(stub): the named positions, the feature bits and applying a client config.
struct ClientConfigIntValues {
    std::vector<int32_t> values;
};
