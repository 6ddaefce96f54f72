#pragma once
// What the game-implementation service hands its delegate: the cross-promotion
// list (sorted by ascending priority; empty when there is none) and the ad
// placement priorities (null when neither the server nor the cache had them).
// The one place these types are defined.

#include <map>
#include <string>
#include <vector>

#include "CrossPromo.h"
#include "NetworkAdObj.h"
#include "engine/core/Ref.h"

using CrossPromoList = std::vector<engine::Ptr<CrossPromo>>;

// Placement tag → its networks in the order the server sent them. One object
// for the life of the service, handed out again on every answer; a parse sets
// the tags it reads and leaves the others alone.
class AdPlacementDictionary : public engine::Ref {
public:
    static AdPlacementDictionary* create() { return engine::pooled(new AdPlacementDictionary()); }
    std::map<std::string, std::vector<engine::Ptr<NetworkAdObj>>> placements;

private:
    AdPlacementDictionary() = default;
};

class TovlaServiceDelegate {
public:
    virtual ~TovlaServiceDelegate() = default;
    // `array` is null only when a caller has nothing at all; the service always sends a list.
    virtual void onCrossPromoResponse(const CrossPromoList* array, bool superCrossPromo) = 0;
    virtual void onAdMediationResponse(AdPlacementDictionary* dictionary) = 0;
};
