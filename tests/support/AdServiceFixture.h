#pragma once
// A fresh ad service on a 768×1024 view, with its analytics events recorded,
// the game manager's banner switches cleared and the log split into the game's
// lines and the attempted host calls.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "GameManager.h"
#include "HostCallLog.h"
#include "NetworkAdObj.h"
#include "TovlaAdServiceX.h"
#include "TovlaServiceDelegate.h"
#include "engine/core/Ref.h"

class AdServiceFixture : public EngineFixture {
protected:
    using Event = std::tuple<std::string, std::string, std::string>;
    using Lines = std::vector<std::string>;
    using Ids = TovlaAdServiceX::IdList;
    // The networks the tests name.
    static constexpr int kHouseAds = TovlaAdServiceX::kHouseAds;
    static constexpr int kLeadbolt = TovlaAdServiceX::kLeadbolt;
    static constexpr int kInMobi = TovlaAdServiceX::kInMobi;
    static constexpr int kHeyzap = TovlaAdServiceX::kHeyzap;
    static constexpr int kChartboost = TovlaAdServiceX::kChartboost;
    static constexpr int kAdColony = TovlaAdServiceX::kAdColony;
    static constexpr int kAdMob = TovlaAdServiceX::kAdMob;
    static constexpr int kAirpush = TovlaAdServiceX::kAirpush;

    // One network object of the server's document: its name, priority and kind.
    struct ServerEntry {
        std::string name;
        int priority;
        std::string type;
    };

    void SetUp() override {
        EngineFixture::SetUp();
        GameManager::sharedGameManager()->reset();
        service.setAnalyticsSink([this](const std::string& category, const std::string& action,
                                        const std::string& label) { events.emplace_back(category, action, label); });
        log.clear();
    }

    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        EngineFixture::TearDown();
    }

    // A placement dictionary as the server's parser builds it: entries in
    // document order, each carrying its position in its placement.
    static engine::Ptr<AdPlacementDictionary> dictionaryOf(
        const std::map<std::string, std::vector<ServerEntry>>& tags) {
        engine::Ptr<AdPlacementDictionary> dictionary = AdPlacementDictionary::create();
        for (const auto& [tag, entries] : tags) {
            auto& placed = dictionary->placements[tag];
            for (const auto& e : entries)
                placed.push_back(networkAdObj(e.name, static_cast<int>(placed.size()), e.priority, e.type));
        }
        return dictionary;
    }

    // The defaults with one list replaced from the server's document, ads on.
    void configure(const std::map<std::string, std::vector<ServerEntry>>& tags) {
        service.NAS_Initialize();
        service.NAS_Initialize(dictionaryOf(tags).get());
        log.clear();
    }

    void clearRecords() {
        log.clear();
        events.clear();
    }

    static bool houseBannerOn() { return GameManager::sharedGameManager()->isHouseBannerOn; }

    TovlaAdServiceX service;
    std::vector<Event> events;
    HostCallLog log;
};
