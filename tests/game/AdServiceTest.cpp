// The ad mediation service: its lists, the banner with its fall-back to house
// ads, interstitials per placement, and the host's other callbacks.
//
// Host calls are observed by name only (the JNI layer's line for each attempted
// call); what they pass is checked against a recording host with a Java VM.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdServiceFixture.h"
#include "BuildSettings.h"
#include "CrossPromoX.h"
#include "engine/platform/MessageBox.h"

namespace {

// Plays the host's part against the ad service: installs lists, reports loads and failures, asks
// for shows, and then compares the traces this leaves. Those traces are the log lines, the names
// of attempted host calls, the events sent, and the lists and positions the service exposes. The
// records accumulate, so a test clears them between steps when it wants to see one step alone.
// Banner and interstitial tests follow the same path, from configuration through init and the
// host's report to the show, while a small derived fixture captures message boxes for the
// remaining callbacks.
std::string banner(const std::string& method, const std::string& network) {
    return "Tovla Ad Services | Ad Type: Banner | Method: " + method + " | Network: " + network;
}

// The text is compared character for character, so the ad type has to be spelled exactly as the
// service logs it.
std::string interstitial(const std::string& method, const std::string& network, const std::string& placement) {
    return "Tovla Ad Services | Ad Type: Interstistial | Method: " + method + " | Network: " + network +
           " | Placement: " + placement;
}

// Kept apart from interstitial() because this line has no Method part. A show writes one for each
// network it looks at, up to and including the first ready one.
std::string checkReady(const std::string& network, const std::string& placement) {
    return "Tovla Ad Services | Ad Type: Interstistial | Check Ready | Network: " + network +
           " | Placement: " + placement;
}

class AdServiceTest : public AdServiceFixture {};

// ---------------------------------------------------------------- configuration

TEST_F(AdServiceTest, StartsWithAdsOffAndNoLists) {
    EXPECT_FALSE(service.isShowAds());
    EXPECT_TRUE(service.getBannerList().empty());
    EXPECT_EQ(service.getBannerPosition(), 0);
    // Before any configuration a placement has neither a list nor a position. The empty optional
    // is distinct from 0, which means that the placement is known and its first network is in use.
    for (const char* placement : {"game_start", "game_mid", "game_end", "game_incentive"}) {
        EXPECT_EQ(service.getInterstitialList(placement), nullptr) << placement;
        EXPECT_EQ(service.getFailurePosition(placement), std::nullopt) << placement;
    }
}

TEST_F(AdServiceTest, DefaultsInstallTheBuiltInLists) {
    service.NAS_Initialize();

    EXPECT_TRUE(service.isShowAds());
    EXPECT_EQ(service.getBannerList(), (Ids{kAdMob, kHouseAds}));
    EXPECT_EQ(service.getBannerPosition(), 0);
    ASSERT_NE(service.getInterstitialList("game_start"), nullptr);
    EXPECT_EQ(*service.getInterstitialList("game_start"), Ids{kChartboost});
    ASSERT_NE(service.getInterstitialList("game_end"), nullptr);
    EXPECT_EQ(*service.getInterstitialList("game_end"), Ids{kChartboost});
    ASSERT_NE(service.getInterstitialList("game_incentive"), nullptr);
    EXPECT_EQ(*service.getInterstitialList("game_incentive"), Ids{kHeyzap});
    // The defaults give game_mid a failure position but no list, so a position of 0 does not prove
    // that a placement has networks.
    EXPECT_EQ(service.getInterstitialList("game_mid"), nullptr);
    for (const char* placement : {"game_start", "game_mid", "game_end", "game_incentive"})
        EXPECT_EQ(service.getFailurePosition(placement), 0) << placement;
    EXPECT_TRUE(log.all().empty());
}

TEST_F(AdServiceTest, SecondDefaultsResetPositionsReadyListsAndTheSwitch) {
    // Each piece of state is first moved away from its default: banner position 1, one ready
    // entry, failure position 1, ads off. The switch goes off last because reports are ignored
    // while ads are off.
    service.NAS_Initialize();
    service.NAS_BannerFailedToLoad(kAdMob);
    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.NAS_InterstitialFailedToLoad(kChartboost, "game_start");
    service.setShowAds(false);

    service.NAS_Initialize();

    EXPECT_TRUE(service.isShowAds());
    EXPECT_EQ(service.getBannerPosition(), 0);
    // A null pointer rather than an empty list: the second defaults drop the ready list
    // altogether, unlike a show, which leaves an emptied list in place.
    EXPECT_EQ(service.getReadyList("game_start"), nullptr);
    EXPECT_EQ(service.getFailurePosition("game_start"), 0);
}

TEST_F(AdServiceTest, ServerDictionaryBuildsTheListsInItsOrder) {
    service.NAS_Initialize();
    // Plants a ready entry and a banner position of 1 before the dictionary arrives. The position
    // must go back to 0, while the ready entry must survive, which is where a dictionary differs
    // from the defaults.
    service.NAS_InterstitialReady(kAdMob, "game_start");
    service.NAS_BannerFailedToLoad(kAdMob);
    // For game_start the Interstitial rows are AdMob 2, Chartboost 1 and Heyzap 2, giving
    // Chartboost, AdMob, Heyzap. Vungle's Video row and InMobi's lower-case type match neither
    // kind and are left out. The banner list comes from at_launch alone, AdMob 0 before Leadbolt
    // 1; the banner row in at_mid adds nothing. The mid list is not sorted, so Heyzap with 3 stays
    // ahead of Chartboost with 1.
    auto dictionary = dictionaryOf({
        {"at_launch",
         {{"ADMOB", 2, "Interstitial"},
          {"CHARTBOOST", 1, "Interstitial"},
          {"LEADBOLT", 1, "Banner"},
          {"ADMOB", 0, "Banner"},
          {"VUNGLE", 0, "Video"},
          {"HEYZAP", 2, "Interstitial"},
          {"INMOBI", 0, "interstitial"}}},
        {"at_mid", {{"HEYZAP", 3, "Interstitial"}, {"CHARTBOOST", 1, "Interstitial"}, {"ADMOB", 0, "Banner"}}},
        {"at_end", {{"ADCOLONY", 5, "Interstitial"}, {"CHARTBOOST", 0, "Interstitial"}}},
    });
    // Copied before the call, so that a sort done in place on the dictionary would show up as a
    // difference afterwards.
    const auto launchAsSent = dictionary->placements["at_launch"];
    clearRecords();

    service.NAS_Initialize(dictionary.get());

    EXPECT_EQ(*service.getInterstitialList("game_start"),
              (Ids{kChartboost, kAdMob, kHeyzap}));                                    // by priority, ties as sent
    EXPECT_EQ(*service.getInterstitialList("game_mid"), (Ids{kHeyzap, kChartboost}));  // as sent
    EXPECT_EQ(*service.getInterstitialList("game_end"), (Ids{kChartboost, kAdColony}));
    // The defaults had installed a list here. A dictionary replaces the whole set, so the
    // incentive placement loses both its list and its position.
    EXPECT_EQ(service.getInterstitialList("game_incentive"), nullptr);
    EXPECT_EQ(service.getBannerList(), (Ids{kAdMob, kLeadbolt}));
    EXPECT_EQ(service.getBannerPosition(), 0);
    for (const char* placement : {"game_start", "game_mid", "game_end"})
        EXPECT_EQ(service.getFailurePosition(placement), 0) << placement;
    EXPECT_EQ(service.getFailurePosition("game_incentive"), std::nullopt);
    ASSERT_NE(service.getReadyList("game_start"), nullptr);
    EXPECT_EQ(*service.getReadyList("game_start"), Ids{kAdMob});
    EXPECT_TRUE(service.isShowAds());
    // The service orders its own copies; the dictionary keeps the document's order.
    EXPECT_EQ(dictionary->placements["at_launch"], launchAsSent);

    // Lines that trace the sort are dropped, so the expected text does not depend on how many
    // steps the sort takes.
    Lines withoutSortSteps;
    for (const auto& line : log.lines())
        if (!line.starts_with("Sorted Array")) withoutSortSteps.push_back(line);
    // Rows are logged in the order launch, end, mid, whatever order the dictionary was written in
    // and whether or not a row ends up in a list. The sorted start and end lists follow, then the
    // banner list; the unsorted mid list gets no such block.
    const Lines expected = {
        "At_Launch ADMOB",
        "At_Launch CHARTBOOST",
        "At_Launch LEADBOLT",
        "At_Launch ADMOB",
        "At_Launch VUNGLE",
        "At_Launch HEYZAP",
        "At_Launch INMOBI",
        "at_end",
        "AT_End ADCOLONY",
        "AT_End CHARTBOOST",
        "At_Mid HEYZAP",
        "At_Mid CHARTBOOST",
        "At_Mid ADMOB",
        "priority List Array Interstitals Start",
        "priority List CHARTBOOST",
        "priority List ADMOB",
        "priority List HEYZAP",
        "priority List Array Interstitals Start CHARTBOOST",
        "priority List Array Interstitals Start ADMOB",
        "priority List Array Interstitals Start HEYZAP",
        "priority List Array Interstitals End",
        "priority List CHARTBOOST",
        "priority List ADCOLONY",
        "priority List Array Interstitals End CHARTBOOST",
        "priority List Array Interstitals End ADCOLONY",
        "priority List Array Banner",
        "priority List ADMOB",
        "priority List LEADBOLT",
        "ADMOB",
        "LEADBOLT",
    };
    EXPECT_EQ(withoutSortSteps, expected);
    EXPECT_TRUE(log.hostCalls().empty());
}

TEST_F(AdServiceTest, ServerDictionaryLeavesTheSwitchAsItWas) {
    service.NAS_Initialize(dictionaryOf({{"at_launch", {{"ADMOB", 0, "Banner"}}}}).get());

    // The fixture's service starts with ads off, and a dictionary installs its lists without
    // turning them on. The built-in defaults do turn them on.
    EXPECT_FALSE(service.isShowAds());
    EXPECT_EQ(service.getBannerList(), Ids{kAdMob});
}

TEST_F(AdServiceTest, AbsentTagsGiveEmptyLists) {
    service.NAS_Initialize();
    service.NAS_Initialize(dictionaryOf({}).get());

    for (const char* placement : {"game_start", "game_mid", "game_end"}) {
        // An absent tag still gives a list, just an empty one, even for game_mid, which has none
        // under the defaults. Code that tests for null alone would take these placements for
        // filled ones.
        ASSERT_NE(service.getInterstitialList(placement), nullptr) << placement;
        EXPECT_TRUE(service.getInterstitialList(placement)->empty()) << placement;
    }
    EXPECT_TRUE(service.getBannerList().empty());
    // With an empty banner list position 0 is already past the end, so there is no network to ask
    // and not even a request event is sent.
    service.NAS_InitBanner();
    service.NAS_ShowBanner();
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, ConfigureDictionaryInstallsAListAndInitialisesItsBanner) {
    // A null dictionary selects the built-in lists. Either way the banner of the new list is
    // initialised at once, which is why a host call appears without NAS_InitBanner.
    service.configureDictionary(nullptr);
    EXPECT_EQ(service.getBannerList(), (Ids{kAdMob, kHouseAds}));
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.adMobInitializeBanner"});

    clearRecords();
    service.configureDictionary(dictionaryOf({{"at_launch", {{"LEADBOLT", 0, "Banner"}}}}).get());
    EXPECT_EQ(service.getBannerList(), Ids{kLeadbolt});
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.startLeadBoltServices"});
}

// ---------------------------------------------------------------- banner

TEST_F(AdServiceTest, BannerOperationsDoNothingBeforeInitialisation) {
    // Set by hand so that a hide that acted would be noticed: it would clear the flag checked
    // below.
    GameManager::sharedGameManager()->isHouseBannerOn = true;

    service.NAS_BannerLoaded(kAdMob);
    service.NAS_BannerFailedToLoad(kAdMob);
    service.NAS_InitBanner();
    service.NAS_ShowBanner();
    service.NAS_HideBanner();

    EXPECT_EQ(service.getBannerPosition(), 0);
    EXPECT_TRUE(houseBannerOn());
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, DefaultBannerInitRequestsAdMob) {
    service.NAS_Initialize();

    service.NAS_InitBanner();

    EXPECT_EQ(log.lines(), Lines{"Tovla Ad Services | Ad Type: Banner | Method: Init | Network: AdMob"});
    // A banner init leaves three traces: a log line, an event whose label ends in the network's
    // name, and the host call. A banner show sends no event.
    EXPECT_EQ(events, (std::vector<Event>{{"Monetization", "Ad Requested", "Banner_Requested_AdMob"}}));
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.adMobInitializeBanner"});
}

TEST_F(AdServiceTest, DefaultBannerFallsBackToHouseAdsAndAdMobWinsTheSlotBack) {
    service.NAS_Initialize();
    service.NAS_InitBanner();
    clearRecords();

    service.NAS_BannerFailedToLoad(kAdMob);
    // The list is AdMob, House Ads. The first failure moves the position from 0 to 1, the next
    // from 1 to 2, and there it stays however many more are reported.
    EXPECT_EQ(service.getBannerPosition(), 1);
    EXPECT_TRUE(houseBannerOn());
    EXPECT_EQ(log.lines(), Lines{banner("Show", "House Ads")});
    EXPECT_TRUE(log.hostCalls().empty());

    // The reported id is not consulted: any failure moves on, past the end, where house ads stay.
    for (int reported : {kInMobi, kAdMob}) {
        clearRecords();
        service.NAS_BannerFailedToLoad(reported);
        EXPECT_EQ(service.getBannerPosition(), 2);
        EXPECT_TRUE(houseBannerOn());
        EXPECT_EQ(log.lines(), Lines{banner("Show", "House Ads")});
    }

    clearRecords();
    // AdMob is found at index 0, above the current position, so it takes the slot back. House ads
    // are hidden before AdMob is shown, and the show goes through the same host call as an init.
    service.NAS_BannerLoaded(kAdMob);
    EXPECT_EQ(service.getBannerPosition(), 0);
    EXPECT_FALSE(houseBannerOn());
    EXPECT_EQ(log.lines(), (Lines{banner("Hide", "House Ads"), banner("Show", "AdMob")}));
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.adMobInitializeBanner"});
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, LoadedReportOnlyMovesTheBannerUp) {
    service.NAS_Initialize();
    service.NAS_BannerFailedToLoad(kAdMob);
    clearRecords();

    // A load counts when the reported network is in the list at a lower index than the current
    // position. InMobi has no index, and House Ads sits at 1, equal to the position, so neither
    // report changes or logs anything.
    service.NAS_BannerLoaded(kInMobi);    // not in the list
    service.NAS_BannerLoaded(kHouseAds);  // the network in use
    EXPECT_EQ(service.getBannerPosition(), 1);
    EXPECT_TRUE(houseBannerOn());
    EXPECT_TRUE(log.all().empty());

    // The defaults put the position back to 0, so House Ads at index 1 now lies below the network
    // in use and its load must not pull the banner down.
    service.NAS_Initialize();
    service.NAS_BannerLoaded(kHouseAds);  // below the one in use
    EXPECT_EQ(service.getBannerPosition(), 0);
}

TEST_F(AdServiceTest, AdMobBannerHidesThroughTheHost) {
    service.NAS_Initialize();

    // Nothing was initialised or shown before this: a hide reaches the host for the current
    // network without checking that a banner is up.
    service.NAS_HideBanner();

    EXPECT_EQ(log.lines(), Lines{banner("Hide", "AdMob")});
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.adMobHideBanner"});
}

TEST_F(AdServiceTest, LeadboltOnlyListRunsOutOfNetworks) {
    // The exact comparison below relies on configure leaving the log empty, since reading a
    // dictionary writes lines of its own.
    configure({{"at_launch", {{"LEADBOLT", 0, "Banner"}}}});
    service.NAS_InitBanner();
    EXPECT_EQ(log.lines(), Lines{banner("Init", "Leadbolt")});
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.startLeadBoltServices"});
    service.NAS_HideBanner();
    EXPECT_EQ(log.hostCalls(), (Lines{"AdsHandler.startLeadBoltServices", "AdsHandler.hideLeadBoltBannerAd"}));

    clearRecords();
    service.NAS_BannerFailedToLoad(kLeadbolt);
    // Past the end the current network is -1, which this list lacks: the banner is gone.
    EXPECT_EQ(service.getBannerPosition(), 1);
    // Each of these calls starts from the current network, and there is none at position 1 of a
    // one-entry list. Even Leadbolt's own load report cannot win the slot back at this point,
    // whereas a list containing House Ads still has a banner to replace.
    service.NAS_ShowBanner();
    service.NAS_HideBanner();
    service.NAS_BannerLoaded(kLeadbolt);
    service.NAS_BannerFailedToLoad(kLeadbolt);
    service.NAS_InitBanner();
    EXPECT_EQ(service.getBannerPosition(), 1);
    EXPECT_FALSE(houseBannerOn());
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(events.empty());
}

// On the game's clock: the waterfall runs down to house ads; each retry asks
// the networks above them in list order, one request at a time, without
// moving the banner's position; a network whose init asks nothing (or a host
// that never answers) times out into the next; a load wins the slot back.
TEST_F(AdServiceTest, ARetryAsksEachNetworkAboveHouseAdsInTurnAndALoadWinsTheSlotBack) {
    // Sorted by priority, InMobi is at 0, Leadbolt at 1 and House Ads at 2. The two failures below
    // walk the position down to 2, which is where the retries start from.
    configure({{"at_launch", {{"INMOBI", 1, "Banner"}, {"LEADBOLT", 2, "Banner"}, {"HOUSE_AD", 3, "Banner"}}}});
    service.NAS_InitBanner();
    service.NAS_BannerFailedToLoad(kInMobi);
    service.NAS_BannerFailedToLoad(kLeadbolt);
    EXPECT_EQ(log.hostCalls(), (Lines{"AdsHandler.IM_InitBanner", "AdsHandler.startLeadBoltServices"}));
    ASSERT_EQ(service.getBannerPosition(), 2);
    ASSERT_TRUE(houseBannerOn());

    clearRecords();
    // The first retry is due 2 s after the fall to house ads: nothing at 1.9 s, the first request
    // by 2.1 s.
    wait(1.9);
    EXPECT_TRUE(log.all().empty());
    wait(0.2);
    EXPECT_EQ(log.lines(),
              (Lines{"Tovla Ad Services | Ad Type: Banner | Method: Retry | After: 2 s", banner("Init", "InMobi")}));
    // A failure during a retry passes straight on to the next network above house ads, without
    // waiting for another delay. Retry requests send the same event as a first init.
    service.NAS_BannerFailedToLoad(kInMobi);
    EXPECT_EQ(log.hostCalls(), (Lines{"AdsHandler.IM_InitBanner", "AdsHandler.startLeadBoltServices"}));
    EXPECT_EQ(events, (std::vector<Event>{{"Monetization", "Ad Requested", "Banner_Requested_InMobi"},
                                          {"Monetization", "Ad Requested", "Banner_Requested_Leadbolt"}}));
    service.NAS_BannerFailedToLoad(kLeadbolt);
    EXPECT_EQ(service.getBannerPosition(), 2) << "a retry moves no position";
    EXPECT_TRUE(houseBannerOn());
    // Both networks have now failed again, so the round is over and the next delay is 4 s after
    // the earlier 2 s. The fallback of -1 turns a missing time into a failed comparison.
    EXPECT_NEAR(service.describeState().banner.nextTryInSeconds.value_or(-1), 4, 0.02);
    // Two failures from the way down plus two from the retry; the count runs on across rounds.
    EXPECT_EQ(service.describeState().banner.failures, 4);

    // InMobi never answers this time: 15 s later Leadbolt is asked.
    clearRecords();
    wait(4.1);
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.IM_InitBanner"});
    // The request went out about 0.1 s before the end of the previous wait, so another 15 s takes
    // it just past its limit.
    wait(15);
    EXPECT_EQ(log.hostCalls(), (Lines{"AdsHandler.IM_InitBanner", "AdsHandler.startLeadBoltServices"}));
    EXPECT_EQ(log.lines(),
              (Lines{"Tovla Ad Services | Ad Type: Banner | Method: Retry | After: 4 s", banner("Init", "InMobi"),
                     banner("Timed Out", "InMobi"), banner("Init", "Leadbolt")}));
    EXPECT_EQ(service.describeState().banner.state, "loading");

    clearRecords();
    // The load is matched against the list, so the position goes from 2 to Leadbolt's index 1. It
    // also ends the retries: the failure count returns to 0 and no further try is planned,
    // although InMobi still ranks higher.
    service.NAS_BannerLoaded(kLeadbolt);
    EXPECT_EQ(service.getBannerPosition(), 1);
    EXPECT_FALSE(houseBannerOn());
    EXPECT_EQ(log.lines(), (Lines{banner("Hide", "House Ads"), banner("Show", "Leadbolt")}));
    EXPECT_EQ(service.describeState().banner.network, "Leadbolt");
    EXPECT_EQ(service.describeState().banner.failures, 0);
    EXPECT_EQ(service.describeState().banner.nextTryInSeconds, std::nullopt);
    // The late failure of the timed-out InMobi changes nothing.
    clearRecords();
    // An ordinary failure advances the position without looking at the reported id. If this late
    // one were treated that way, it would push the working Leadbolt banner down to house ads.
    service.NAS_BannerFailedToLoad(kInMobi);
    EXPECT_EQ(log.lines(), Lines{banner("Late Failure Ignored", "InMobi")});
    EXPECT_EQ(service.getBannerPosition(), 1);
}

// Ads off or before any configuration there is no banner and no placement.
TEST_F(AdServiceTest, TheStateOfAServiceWithoutAdsNamesNoNetwork) {
    TovlaAdServiceX::MediationState state = service.describeState();
    EXPECT_EQ(state.banner.network, "none");
    EXPECT_TRUE(state.interstitials.empty());
    service.NAS_Initialize();
    service.setShowAds(false);
    state = service.describeState();
    EXPECT_EQ(state.banner.network, "none");
    // Placements stay listed with ads off, each naming no network. The three are game_start,
    // game_end and game_incentive; game_mid has no list under the defaults and does not appear.
    EXPECT_EQ(state.interstitials.size(), 3u);
    EXPECT_EQ(state.interstitials.at("game_start").network, "none");
}

TEST_F(AdServiceTest, WithAdsOffOnlyHideActs) {
    service.NAS_Initialize();
    service.setShowAds(false);

    service.NAS_InitBanner();
    service.NAS_ShowBanner();
    service.NAS_BannerFailedToLoad(kAdMob);
    service.NAS_BannerLoaded(kAdMob);
    EXPECT_EQ(service.getBannerPosition(), 0);
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(events.empty());

    // Hiding does not look at the switch, so a banner already on screen when ads are turned off
    // can still be taken down.
    service.NAS_HideBanner();
    EXPECT_EQ(log.lines(), Lines{banner("Hide", "AdMob")});
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.adMobHideBanner"});
}

TEST_F(AdServiceTest, HouseAdsHideWithAdsOffClearsTheSwitch) {
    service.NAS_Initialize();
    // Has to come before the switch is turned off: with ads off the report would be ignored, the
    // position would stay at AdMob, and the hide would go to the host instead of the house banner.
    service.NAS_BannerFailedToLoad(kAdMob);
    service.setShowAds(false);
    GameManager::sharedGameManager()->mayShowHouseBanner = true;
    clearRecords();

    service.NAS_HideBanner();

    EXPECT_FALSE(houseBannerOn());
    EXPECT_EQ(log.lines(), Lines{banner("Hide", "House Ads")});
}

TEST_F(AdServiceTest, BannerNetworksWithoutHostBanner) {
    // iAds and MobiGirl log but call nothing; networks without a case only send the event.
    struct Case {
        // The name as a dictionary spells it, which can differ from the one logged: iADS is read,
        // iAds is written.
        const char* serverName;
        Lines init;
        Lines show;
        Lines hide;
    };
    const std::vector<Case> cases = {
        {"iADS", {banner("Init", "iAds")}, {banner("Show", "iAds")}, {banner("Hide", "iAds")}},
        {"MOBIGIRL", {banner("Init", "MobiGirl")}, {banner("Show", "MobiGirl")}, {}},
        {"CHARTBOOST", {}, {}, {}},
    };
    for (const auto& c : cases) {
        configure({{"at_launch", {{c.serverName, 0, "Banner"}}}});
        // The events are cleared for every network, so the count of 1 below belongs to this init
        // alone. It holds even for Chartboost, which has no banner case and writes no line.
        events.clear();
        service.NAS_InitBanner();
        EXPECT_EQ(log.lines(), c.init) << c.serverName;
        EXPECT_EQ(events.size(), 1u) << c.serverName;
        log.clear();
        service.NAS_ShowBanner();
        EXPECT_EQ(log.lines(), c.show) << c.serverName;
        log.clear();
        service.NAS_HideBanner();
        EXPECT_EQ(log.lines(), c.hide) << c.serverName;
        EXPECT_TRUE(log.hostCalls().empty()) << c.serverName;
    }
}

TEST(InMobiSlotTest, SlotByFrameHeight) {
    // The limits are inclusive lower bounds at 720, 468 and 320, each tested with the value one
    // below it: 719 falls to the medium slot, 467 to the small one, and 319 gets no slot.
    const std::vector<std::pair<int, std::optional<long>>> cases = {
        {1024, BuildSettings::kInMobiBannerSlotLarge},
        {720, BuildSettings::kInMobiBannerSlotLarge},
        {719, BuildSettings::kInMobiBannerSlotMedium},
        {468, BuildSettings::kInMobiBannerSlotMedium},
        {467, BuildSettings::kInMobiBannerSlotSmall},
        {320, BuildSettings::kInMobiBannerSlotSmall},
        {319, std::nullopt},
        {0, std::nullopt},
    };
    for (const auto& [height, slot] : cases) EXPECT_EQ(TovlaAdServiceX::inMobiBannerSlot(height), slot) << height;
}

TEST_F(AdServiceTest, InMobiBannerIsRequestedOnlyFromAFrameHeightOf320) {
    configure({{"at_launch", {{"INMOBI", 0, "Banner"}}}});
    struct Case {
        float height;
        Lines hostCalls;
    };
    // The height loses its fraction before the slot is chosen. 319.9 counts as 319 and makes no
    // request; rounding would give 320 and ask the host.
    const std::vector<Case> cases = {
        {720.9f, {"AdsHandler.IM_InitBanner"}}, {719, {"AdsHandler.IM_InitBanner"}},
        {468, {"AdsHandler.IM_InitBanner"}},    {467, {"AdsHandler.IM_InitBanner"}},
        {320, {"AdsHandler.IM_InitBanner"}},    {319.9f, {}},
    };
    for (const auto& c : cases) {
        // The frame is read at each init, so resizing between calls is enough and the list need
        // not be installed again.
        director().getOpenGLView()->setFrameSize({768, c.height});
        log.clear();
        service.NAS_InitBanner();
        // The line is written before or regardless of the size check, so a log with an Init line
        // does not prove that the host was asked.
        EXPECT_EQ(log.lines(), Lines{banner("Init", "InMobi")}) << c.height;
        EXPECT_EQ(log.hostCalls(), c.hostCalls) << c.height;
    }
}

// ---------------------------------------------------------------- interstitials

TEST_F(AdServiceTest, DefaultInitCachesChartboostPerPlacement) {
    service.NAS_Initialize();
    service.setShowAds(false);  // init does not look at the switch

    service.NAS_InitAllInterstitial("game_start");
    service.NAS_InitInterstitial("game_end");

    EXPECT_EQ(log.lines(), (Lines{
                               "Tovla Ad Services | Ad Type: Interstistial | Method: Init | Network: Chartboost | "
                               "Placement: game_start",
                               "Tovla Ad Services | Ad Type: Interstistial | Method: Init | Network: Chartboost | "
                               "Placement: game_end",
                           }));
    // The event category depends on the placement: game_end goes under Cross Promotion, game_start
    // under Monetization v2. Both init methods give the same kind of line and event.
    EXPECT_EQ(events, (std::vector<Event>{
                          {"Monetization v2", "Ad Requested", "Interstitial Chartboost game_start"},
                          {"Cross Promotion", "Ad Requested", "Interstitial Chartboost game_end"},
                      }));
    // The order is fixed: id and signature, then the session, then the cache request. The whole
    // sequence is repeated for the second placement, so the service does not skip the session part
    // once it has run.
    const Lines session = {"ChartboostBridge.setAppId", "ChartboostBridge.setAppSignature",
                           "ChartboostBridge.startSession", "ChartboostBridge.cacheInterstitial"};
    Lines twice = session;
    twice.insert(twice.end(), session.begin(), session.end());
    EXPECT_EQ(log.hostCalls(), twice);
}

TEST_F(AdServiceTest, InitWithoutAListDoesNothing) {
    // Three ways to have no list: nothing configured yet, a known placement that the defaults
    // leave without one, and a name the service does not know. All three end silently, without
    // even an event.
    service.NAS_InitAllInterstitial("game_start");  // before the defaults
    service.NAS_Initialize();
    service.NAS_InitAllInterstitial("game_mid");
    service.NAS_InitAllInterstitial("somewhere_else");

    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, ShowWithoutReadyReportLogsNothing) {
    service.NAS_Initialize();
    service.NAS_InitAllInterstitial("game_start");
    clearRecords();

    // An init is not enough; a show needs a ready report from the host. With no ready entry for
    // the placement it stops before looking at any network, so no Check Ready line appears either.
    service.NAS_ShowInterstitial("game_start");

    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, ReadyReportAllowsOneChartboostShow) {
    struct Case {
        const char* placement;
        const char* category;
    };
    for (const Case& c : {Case{"game_start", "Monetization v2"}, Case{"game_end", "Cross Promotion"}}) {
        // Repeated for each placement, because the defaults also clear the ready lists left by the
        // previous round.
        service.NAS_Initialize();
        clearRecords();

        service.NAS_InterstitialReady(kChartboost, c.placement);
        EXPECT_EQ(log.lines(), Lines{interstitial("Ready", "Chartboost", c.placement)});
        ASSERT_NE(service.getReadyList(c.placement), nullptr);
        EXPECT_EQ(*service.getReadyList(c.placement), Ids{kChartboost});

        log.clear();
        service.NAS_ShowInterstitial(c.placement);
        EXPECT_EQ(log.lines(),
                  (Lines{checkReady("Chartboost", c.placement), interstitial("Show", "Chartboost", c.placement)}));
        EXPECT_EQ(log.hostCalls(), Lines{"ChartboostBridge.showInterstitial"});
        EXPECT_EQ(
            events,
            (std::vector<Event>{{c.category, "Ad Show Call", std::string("Interstitial Chartboost ") + c.placement}}));
        // The show took the entry out but kept the list, so the pointer is valid and the list
        // empty. A second show treats that like a missing list and does nothing.
        EXPECT_TRUE(service.getReadyList(c.placement)->empty());

        clearRecords();
        service.NAS_ShowInterstitial(c.placement);
        EXPECT_TRUE(log.all().empty()) << c.placement;
        EXPECT_TRUE(events.empty()) << c.placement;
    }
}

TEST_F(AdServiceTest, TwoReadyReportsAllowTwoShows) {
    service.NAS_Initialize();
    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.NAS_InterstitialReady(kChartboost, "game_start");
    // Reports are counted, not merged: the same network appears twice and each show removes one
    // entry. Of the three shows below the third finds nothing, hence two host calls and two
    // events.
    EXPECT_EQ(*service.getReadyList("game_start"), (Ids{kChartboost, kChartboost}));
    clearRecords();

    for (int i = 0; i < 3; ++i) service.NAS_ShowInterstitial("game_start");

    EXPECT_EQ(log.hostCalls(), (Lines{"ChartboostBridge.showInterstitial", "ChartboostBridge.showInterstitial"}));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AdServiceTest, FirstReadyNetworkInListOrderIsShown) {
    configure({{"at_launch", {{"CHARTBOOST", 1, "Interstitial"}, {"ADMOB", 0, "Interstitial"}}}});
    ASSERT_EQ(*service.getInterstitialList("game_start"), (Ids{kAdMob, kChartboost}));
    // Reported in the reverse of list order, so that showing AdMob first proves that the list
    // decides and not the order of arrival.
    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.NAS_InterstitialReady(kAdMob, "game_start");
    clearRecords();

    service.NAS_ShowInterstitial("game_start");

    EXPECT_EQ(log.lines(), (Lines{checkReady("AdMob", "game_start"), interstitial("Show", "AdMob", "game_start")}));
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.adMobPresentInterstaial"});
    EXPECT_EQ(events, (std::vector<Event>{{"Monetization v2", "Ad Show Call", "Interstitial AdMob game_start"}}));
    EXPECT_EQ(*service.getReadyList("game_start"), Ids{kChartboost});

    clearRecords();
    // The walk starts at the top again, so AdMob is checked first. Its entry was used by the first
    // show, so the walk goes on to Chartboost.
    service.NAS_ShowInterstitial("game_start");
    EXPECT_EQ(log.lines(), (Lines{checkReady("AdMob", "game_start"), checkReady("Chartboost", "game_start"),
                                  interstitial("Show", "Chartboost", "game_start")}));
    EXPECT_TRUE(service.getReadyList("game_start")->empty());
}

TEST_F(AdServiceTest, ReadyNetworkWithoutShowCaseBlocksTheOnesAfterIt) {
    configure({{"at_launch", {{"LEADBOLT", 0, "Interstitial"}, {"CHARTBOOST", 1, "Interstitial"}}}});
    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.NAS_InterstitialReady(kLeadbolt, "game_start");
    clearRecords();

    // Leadbolt is ready and first in the list, so the walk ends there and the event is sent, but
    // with no show case its entry is not removed. The second round therefore gives exactly the
    // same result, and Chartboost is never reached.
    for (int i = 0; i < 2; ++i) {
        service.NAS_ShowInterstitial("game_start");
        EXPECT_EQ(log.lines(), Lines{checkReady("Leadbolt", "game_start")});
        EXPECT_TRUE(log.hostCalls().empty());
        EXPECT_EQ(events,
                  (std::vector<Event>{{"Monetization v2", "Ad Show Call", "Interstitial Leadbolt game_start"}}));
        EXPECT_EQ(*service.getReadyList("game_start"), (Ids{kChartboost, kLeadbolt}));
        clearRecords();
    }
}

TEST_F(AdServiceTest, HeyzapUsesItsIncentiveAdOnlyForTheIncentivePlacement) {
    struct Case {
        const char* placement;
        const char* initCall;
        const char* showCall;
    };
    const std::vector<Case> cases = {
        {"game_incentive", "AdsHandler.initHZIncentivizedAd", "AdsHandler.showHZIncentivizedAd"},  // defaults
        {"game_start", "AdsHandler.initHZInterstitial", "AdsHandler.showHZInterstitial"},
    };
    for (const auto& c : cases) {
        // The incentive placement gets its list from the defaults, while a dictionary leaves it
        // without one, so the two cases need different setups.
        if (std::string(c.placement) == "game_incentive") {
            service.NAS_Initialize();
        } else {
            configure({{"at_launch", {{"HEYZAP", 0, "Interstitial"}}}});
        }
        clearRecords();

        service.NAS_InitAllInterstitial(c.placement);
        service.NAS_InterstitialReady(kHeyzap, c.placement);
        service.NAS_ShowInterstitial(c.placement);

        EXPECT_EQ(log.lines(),
                  (Lines{interstitial("Init", "Heyzap", c.placement), interstitial("Ready", "Heyzap", c.placement),
                         checkReady("Heyzap", c.placement), interstitial("Show", "Heyzap", c.placement)}))
            << c.placement;
        EXPECT_EQ(log.hostCalls(), (Lines{c.initCall, c.showCall})) << c.placement;
        // One event for the request and one for the show; the ready report in between sends none.
        EXPECT_EQ(events.size(), 2u) << c.placement;
    }
}

TEST_F(AdServiceTest, AdMobInitOnlyLogsAndSendsTheEvent) {
    configure({{"at_end", {{"ADMOB", 0, "Interstitial"}}}});

    service.NAS_InitAllInterstitial("game_end");

    EXPECT_EQ(log.lines(), Lines{interstitial("Init", "AdMob", "game_end")});
    // AdMob's interstitial init makes no host call, although showing one does. Under at_end the
    // event takes the category of game_end, Cross Promotion.
    EXPECT_TRUE(log.hostCalls().empty());
    EXPECT_EQ(events, (std::vector<Event>{{"Cross Promotion", "Ad Requested", "Interstitial AdMob game_end"}}));
}

TEST_F(AdServiceTest, NetworkWithoutInitCaseOnlySendsTheEvent) {
    configure({{"at_mid", {{"VUNGLE", 0, "Interstitial"}, {"CHARTBOOST", 0, "Interstitial"}}}});

    // An init goes through the entire list, unlike a show, which stops at the first ready network.
    // Vungle has no init case and writes no line, yet its event is sent and Chartboost still gets
    // its turn.
    service.NAS_InitAllInterstitial("game_mid");

    EXPECT_EQ(log.lines(), Lines{interstitial("Init", "Chartboost", "game_mid")});
    EXPECT_EQ(events, (std::vector<Event>{
                          {"Monetization v2", "Ad Requested", "Interstitial Vungle game_mid"},
                          {"Monetization v2", "Ad Requested", "Interstitial Chartboost game_mid"},
                      }));
}

TEST_F(AdServiceTest, FailureReportsAdvanceOnlyPastTheNetworkThatFailed) {
    service.NAS_Initialize();

    // Here the reported id does matter, in contrast to the banner. The list is just Chartboost:
    // Heyzap leaves the position at 0, Chartboost moves it to 1, and a second Chartboost report
    // finds no network at 1 and changes nothing.
    service.NAS_InterstitialFailedToLoad(kHeyzap, "game_start");  // not the network at position 0
    EXPECT_EQ(service.getFailurePosition("game_start"), 0);
    service.NAS_InterstitialFailedToLoad(kChartboost, "game_start");
    EXPECT_EQ(service.getFailurePosition("game_start"), 1);
    service.NAS_InterstitialFailedToLoad(kChartboost, "game_start");  // position 1 reads as -1, not in the list
    EXPECT_EQ(service.getFailurePosition("game_start"), 1);

    service.NAS_InterstitialFailedToLoad(kChartboost, "game_mid");  // no list there
    EXPECT_EQ(service.getFailurePosition("game_mid"), 0);

    // The line is written for each report, including the three that move no position.
    EXPECT_EQ(log.lines(), (Lines{interstitial("Failed to Load", "Heyzap", "game_start"),
                                  interstitial("Failed to Load", "Chartboost", "game_start"),
                                  interstitial("Failed to Load", "Chartboost", "game_start"),
                                  interstitial("Failed to Load", "Chartboost", "game_mid")}));
    EXPECT_TRUE(log.hostCalls().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, FailureReportNeitherUsesUpAReadyEntryNorLoadsAnother) {
    service.NAS_Initialize();
    service.NAS_InterstitialReady(kChartboost, "game_start");
    clearRecords();

    service.NAS_InterstitialFailedToLoad(kChartboost, "game_start");

    // Ready entries and failure positions are kept independently. The network can still be shown
    // after this report, because a show goes by the ready list.
    EXPECT_EQ(*service.getReadyList("game_start"), Ids{kChartboost});
    EXPECT_TRUE(log.hostCalls().empty());
}

TEST_F(AdServiceTest, UnknownPlacementOnlyCollectsReadyReports) {
    service.NAS_Initialize();

    service.NAS_InitAllInterstitial("game_bonus");
    service.NAS_ShowInterstitial("game_bonus");
    EXPECT_TRUE(log.all().empty());

    service.NAS_InterstitialFailedToLoad(kChartboost, "game_bonus");
    EXPECT_EQ(log.lines(), Lines{interstitial("Failed to Load", "Chartboost", "game_bonus")});
    // A failure for an unknown placement is logged but creates no position, while the ready report
    // below does create a ready list under the new name.
    EXPECT_EQ(service.getFailurePosition("game_bonus"), std::nullopt);

    log.clear();
    service.NAS_InterstitialReady(kChartboost, "game_bonus");
    // Nothing is shown despite the ready entry: the networks to try come from the placement's
    // list, and this placement has none. The entry stays where it is.
    service.NAS_ShowInterstitial("game_bonus");
    EXPECT_EQ(log.lines(), Lines{interstitial("Ready", "Chartboost", "game_bonus")});
    ASSERT_NE(service.getReadyList("game_bonus"), nullptr);
    EXPECT_EQ(*service.getReadyList("game_bonus"), Ids{kChartboost});
    EXPECT_EQ(service.getInterstitialList("game_bonus"), nullptr);
    EXPECT_TRUE(log.hostCalls().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, ReadyIdIsNotCheckedAgainstTheList) {
    service.NAS_Initialize();

    service.NAS_InterstitialReady(kAirpush, "game_start");
    service.NAS_ShowInterstitial("game_start");

    // The id was stored unchecked. The show looks for the networks of its own list, finds
    // Chartboost not ready and ends, so the Airpush entry is neither shown nor removed.
    EXPECT_EQ(*service.getReadyList("game_start"), Ids{kAirpush});
    EXPECT_EQ(log.lines(),
              (Lines{interstitial("Ready", "Airpush", "game_start"), checkReady("Chartboost", "game_start")}));
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, ReportsAndShowDoNothingBeforeInitialisation) {
    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.NAS_InterstitialFailedToLoad(kChartboost, "game_start");
    service.NAS_ShowInterstitial("game_start");

    // Ads are off until the service is initialised, so the ready report is dropped rather than
    // kept for later; not even an empty ready list comes into being.
    EXPECT_EQ(service.getReadyList("game_start"), nullptr);
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, WithAdsOffReportsAndShowDoNothing) {
    service.NAS_Initialize();
    // One entry is stored while ads are still on. The later report must not add a second one, and
    // the later show must not take this one away.
    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.setShowAds(false);
    clearRecords();

    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.NAS_InterstitialFailedToLoad(kChartboost, "game_start");
    service.NAS_ShowInterstitial("game_start");

    EXPECT_EQ(*service.getReadyList("game_start"), Ids{kChartboost});
    EXPECT_EQ(service.getFailurePosition("game_start"), 0);
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, MoreAppsGoToChartboost) {
    // Called on a service that was never initialised: these two calls need neither lists nor the
    // ads switch.
    service.NAS_CB_InitMoreApps();
    service.NAS_CB_ShowMoreApps();

    EXPECT_EQ(log.hostCalls(), (Lines{"ChartboostBridge.cacheMoreApps", "ChartboostBridge.showMoreApps"}));
}

// ---------------------------------------------------------------- other host callbacks

class AdServiceCallbackTest : public AdServiceFixture {
protected:
    void SetUp() override {
        AdServiceFixture::SetUp();
        // Replaces the process-wide handler with one that records instead of opening a box, and
        // keeps the old one for TearDown. The lambda captures this, so it may not stay installed
        // beyond the life of the test object.
        previous = engine::setMessageBoxHandler(
            [this](const std::string& title, const std::string& text) { boxes.emplace_back(title, text); });
    }
    void TearDown() override {
        // Restored before the base class cleans up, the reverse of SetUp, so that later tests do
        // not call into a destroyed fixture.
        engine::setMessageBoxHandler(previous);
        AdServiceFixture::TearDown();
    }

    std::vector<std::pair<std::string, std::string>> boxes;  // title, text
    engine::MessageBoxHandler previous;
};

TEST_F(AdServiceCallbackTest, RewardOpensTheUnlockMessage) {
    service.NAS_RewardUser();

    // Stops the test here if nothing was logged, since front() on an empty list is undefined.
    // Lines after the first are not compared.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front(), "Reward Called!");
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{"Character Unlocked", "Success !!"}}));
}

TEST_F(AdServiceCallbackTest, NativeMessageBoxNeedsBothTexts) {
    struct Case {
        const char* title;
        const char* message;
        bool shown;
    };
    // Empty texts are valid and open a box; a null in either place suppresses it. A row marked as
    // shown needs two non-null texts, because the expected pair is built from them as strings.
    const std::vector<Case> cases = {
        {"Title", "Message", true}, {"", "", true}, {nullptr, "Message", false}, {"Title", nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        boxes.clear();
        service.NAS_showNativeMessageBox(c.title, c.message);
        if (c.shown) {
            EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{c.title, c.message}}));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(AdServiceCallbackTest, InstalledReportOnlyLogs) {
    // Any value other than 0 reads as installed, negative ones included: -3 gives the same line as
    // 1.
    const std::vector<std::pair<int, const char*>> cases = {
        {1, "isAppInstalled TRUE!"}, {-3, "isAppInstalled TRUE!"}, {0, "isAppInstalled FALSE!"}};
    for (const auto& [flag, first] : cases) {
        log.clear();
        service.NAS_checkApplicationInstalled(flag);
        EXPECT_EQ(log.all(), (Lines{first, "isAppInstalled called!"})) << flag;
    }
}

TEST_F(AdServiceCallbackTest, SignInStatusReachesTheControllerOnlyWhenConnectedOrFailed) {
    CrossPromoX* controller = CrossPromoX::sharedCrossPromoX();
    // The controller never forgets an answer, so a repeated run can only check the lines.
    const bool unanswered = !controller->isSignInAnswered();

    // The statuses without an answer, 3 and 2, have to come before 1 and 0: once the shared
    // controller is answered it stays so, and the check that 2 leaves it unanswered could no
    // longer be made. An unknown value such as 3 is dropped without a line.
    service.NAS_signInStatus(3);
    EXPECT_TRUE(log.all().empty());
    service.NAS_signInStatus(2);
    EXPECT_EQ(log.all(), Lines{"GPS>> status suspended"});
    if (unanswered) {
        EXPECT_FALSE(controller->isSignInAnswered());
    }

    log.clear();
    // A failed sign-in counts as an answer just as a successful one does, so code waiting for the
    // controller is not left waiting after a refusal.
    service.NAS_signInStatus(1);
    EXPECT_EQ(log.all(), Lines{"GPS>> status failed"});
    EXPECT_TRUE(controller->isSignInAnswered());

    log.clear();
    service.NAS_signInStatus(0);
    EXPECT_EQ(log.all(), Lines{"GPS>> status connected"});
    EXPECT_TRUE(controller->isSignInAnswered());
}

TEST_F(AdServiceCallbackTest, HostQueriesReadAsFalseWithoutAHost) {
    EXPECT_FALSE(service.NAS_isApplicationInstalled("com.example.game"));
    EXPECT_FALSE(service.NAS_checkNetworkAvailability());
    // The attempt is recorded even when no host is there to take the call, so false alone does not
    // tell a real no from a missing host.
    EXPECT_EQ(log.hostCalls(), (Lines{"AdsHandler.isApplicationInstalled", "AdsHandler.NetworkIsPresent"}));
}

}  // namespace
