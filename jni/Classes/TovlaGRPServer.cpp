/*
 * Passes the game's calls on to one TovlaHTTPServiceX that holds the state; set the delegate
 * before the request, since without network it is called back before the request call returns.
 */
#include "TovlaGRPServer.h"

#include "TovlaHTTPServiceX.h"

TovlaGRPServer* TovlaGRPServer::instance() {
    // Never released: the facade lives until the process ends.
    static TovlaGRPServer* server = new TovlaGRPServer();
    return server;
}

TovlaGRPServer::TovlaGRPServer() : service_(TovlaHTTPServiceX::create()) {}

void TovlaGRPServer::setAdDelegate(TovlaServiceDelegate* delegate) { service_->setDelagate(delegate); }

void TovlaGRPServer::gameImplementationAPI(const std::string& gameImplementationKey, const std::string& email,
                                           const std::string& token) {
    // The e-mail serves only to redact logs; with an empty token the key goes into the URL instead
    // of a header.
    service_->makeGameImplementationCall(gameImplementationKey, email, token);
}

void TovlaGRPServer::setDevMode(bool on) { service_->setDevMode(on); }

bool TovlaGRPServer::isDevMode() const { return service_->getIsDevMode(); }

bool TovlaGRPServer::isSuperCrossPromoMode() const { return service_->getSuperCrossPromoMode(); }

AdPlacementDictionary* TovlaGRPServer::getAdPlacementData() {
    if (!service_->getAdPlacementDictionay()) service_->setAdPlacementDictionay(AdPlacementDictionary::create());
    return service_->getAdPlacementDictionay();
}

// A failed parse hands the delegate an empty list but leaves this one as it was.
const CrossPromoList& TovlaGRPServer::getCrossPromoData() const { return service_->getCrossPromoList(); }
