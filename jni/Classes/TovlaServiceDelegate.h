#pragma once
// What the game-implementation service hands its delegate: the cross-promotion
// list (sorted by ascending priority; empty when there is none) and the ad
// placement priorities (null when neither the server nor the cache had them).

#include <map>
#include <string>
#include <vector>

#include "NetworkAdObj.h"
#include "engine/Ref.h"

class CrossPromo;
class NetworkAdObj;

using CrossPromoList = std::vector<engine::Ptr<CrossPromo>>;
// Placement tag → its networks in priority order. One object for the life of
// the service, handed out again on every answer.
class AdPlacementDictionary : public engine::Ref {
public:
    static AdPlacementDictionary* create() { return engine::pooled(new AdPlacementDictionary()); }
    std::map<std::string, std::vector<engine::Ptr<NetworkAdObj>>> placements;
};

class TovlaServiceDelegate {
public:
    virtual ~TovlaServiceDelegate() = default;
    virtual void onCrossPromoResponse(const CrossPromoList* array, bool superCrossPromo) = 0;
    virtual void onAdMediationResponse(AdPlacementDictionary* dictionary) = 0;
};
