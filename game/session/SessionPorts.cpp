/*
 * Holds the process-wide ports pointer, which starts at the built-in hooks and is never null.
 */
#include "game/session/SessionPorts.h"

namespace game {
namespace {
SessionPorts gHooks;
SessionPorts* gPorts = &gHooks;
}  // namespace

SessionPorts& sessionPorts() { return *gPorts; }
void setSessionPorts(SessionPorts* ports) { gPorts = ports ? ports : &gHooks; }

}  // namespace game
