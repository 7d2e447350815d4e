#include "net/protocol/GeneralPacketHandlerEvents.h"

#include "net/protocol/NetworkPacketHandler.h"

namespace Network {

void GeneralPacketHandlerEvents::LoginClient_SolverFinished() {
    // TODO(stub): the registration with the solver's answer.
    handler_.puzzleSolver.reset();
}

}  // namespace Network
