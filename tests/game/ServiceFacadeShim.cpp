// The game-implementation facade is not linked into this program. The game
// manager and the ad service refer to it; no test starts the request, so the
// game manager never fetches the facade and the ad service never consults it.
// These definitions go once the facade itself is part of the game library.

#include <string>

#include "TovlaGRPServer.h"

TovlaGRPServer* TovlaGRPServer::instance() { return nullptr; }
void TovlaGRPServer::setAdDelegate(TovlaServiceDelegate*) {}
void TovlaGRPServer::gameImplementationAPI(const std::string&, const std::string&, const std::string&) {}
bool TovlaGRPServer::isSuperCrossPromoMode() const { return false; }
