#pragma once
// The game's facade of the game-implementation service: one instance, created
// on first use with its worker service, kept until the process ends.

#include <string>

#include "TovlaServiceDelegate.h"
#include "engine/core/Ref.h"

class TovlaHTTPServiceX;

class TovlaGRPServer : public engine::Ref {
public:
    static TovlaGRPServer* instance();

    // Not owned; a null delegate is refused.
    void setAdDelegate(TovlaServiceDelegate* delegate);
    // Starts the request (at most one per call); without network every section
    // comes from the cache before this returns.
    void gameImplementationAPI(const std::string& gameImplementationKey, const std::string& email,
                               const std::string& token);
    void setDevMode(bool on);
    bool isDevMode() const;
    bool isSuperCrossPromoMode() const;
    // The service's one dictionary, created empty if it has none.
    AdPlacementDictionary* getAdPlacementData();
    const CrossPromoList& getCrossPromoData() const;

    TovlaHTTPServiceX* getService() const { return service_.get(); }

private:
    TovlaGRPServer();
    engine::Ptr<TovlaHTTPServiceX> service_;
};
