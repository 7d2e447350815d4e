#pragma once
// Small enumerations that travel in packets: the server's handling status, the social networks and the
// data-protection request types and results.
#include <cstdint>

namespace Brisko::Base {

// int8 on the wire.
enum class PacketHandledStatus : int8_t {
    None = 0,
    Ok = 1,
    NoPermission = 2,
    NotImplemented = 3,
    InternalError = 4,
    DatabaseError = 5,
    DatabaseConnectionError = 6,
    BadNetworkVersion = 7,
    BadInput = 8,
    NotAllowed = 9,
    Ongoing = 10,
    RateLimited = 11,
    StopHandling = 12,
    Queued = 13,
    MAX = 14,
};

// int8 on the wire.
enum class SoMeNetworks : int8_t {
    None = 0,
    Brisko = 1,
    Facebook = 2,
    GooglePlay = 3,
};

// int32 on the wire.
enum class GDPRRequestTypes : int32_t {
    None = 0,
    DeleteData = 1,
    ViewData = 2,
    ViewDataAdmin = 3,
    ViewDataAdminForce = 4,
    ListRequestsAdmin = 5,
    UpdateRequestAdmin = 6,
};

// int32 on the wire.
enum class GDPRRequestStatus : int32_t {
    None = 0,
    DeleteDataOk = 1,
    DeleteDataError = 2,
    ViewDataOk = 3,
    ViewDataError = 4,
    ViewDataError_InvalidEmail = 5,
    ViewDataAlreadyProcessing = 6,
    RateThrottled = 7,
    DatabaseConnectionError = 8,
    NoPermission = 9,
    BadInput = 10,
};

}  // namespace Brisko::Base
