#pragma once
// Build settings: identifiers and keys of outside services, server endpoints,
// page addresses, the notification title and the brand. The values here are
// harmless placeholders; a release build passes its own with -D on the
// compiler's command line (e.g. -DVELLORIA_GAME_IMPLEMENTATION_KEY=\"...\").
// None of them is ever shown to the user or written to a log.

#include <cstdint>

#ifndef VELLORIA_BRAND
#define VELLORIA_BRAND 2
#endif
#ifndef VELLORIA_ANALYTICS_TRACKING_ID
#define VELLORIA_ANALYTICS_TRACKING_ID "UA-00000000-01"
#endif
#ifndef VELLORIA_GAME_IMPLEMENTATION_KEY
#define VELLORIA_GAME_IMPLEMENTATION_KEY "00000000-0000-4000-8000-000000000000"
#endif
#ifndef VELLORIA_PRODUCTION_BASE_URL
#define VELLORIA_PRODUCTION_BASE_URL "https://config.example.invalid:81"
#endif
#ifndef VELLORIA_DEVELOPMENT_BASE_URL
#define VELLORIA_DEVELOPMENT_BASE_URL "http://192.168.0.10:8080"
#endif
#ifndef VELLORIA_NOTIFICATION_TITLE
#define VELLORIA_NOTIFICATION_TITLE "Velloria"
#endif
#ifndef VELLORIA_PRIVACY_URL_BRAND_1
#define VELLORIA_PRIVACY_URL_BRAND_1 "https://brand-one.example.invalid/privacy"
#endif
#ifndef VELLORIA_PRIVACY_URL_BRAND_2
#define VELLORIA_PRIVACY_URL_BRAND_2 "https://brand-two.example.invalid/privacy"
#endif
#ifndef VELLORIA_PRIVACY_PANEL_URL
#define VELLORIA_PRIVACY_PANEL_URL "https://brand-two.example.invalid/privacy"
#endif
#ifndef VELLORIA_PRIVACY_PANEL_PAGE_TEXT
#define VELLORIA_PRIVACY_PANEL_PAGE_TEXT "brand-two.example.invalid/privacy"
#endif
#ifndef VELLORIA_MAIN_ACTIVITY_CLASS
#define VELLORIA_MAIN_ACTIVITY_CLASS "com/velloria/game/VelloriaActivity"
#endif
#ifndef VELLORIA_STORE_WEB_HOST
#define VELLORIA_STORE_WEB_HOST "store.example.invalid"
#endif
#ifndef VELLORIA_GATE_LINKS
#define VELLORIA_GATE_LINKS 0
#endif
#ifndef VELLORIA_SUPPORT_EMAIL
#define VELLORIA_SUPPORT_EMAIL "support@example.invalid"
#endif

#ifndef VELLORIA_ADMOB_BANNER_UNIT_ID
#define VELLORIA_ADMOB_BANNER_UNIT_ID "0a1b2c3d4e5f607"
#endif
#ifndef VELLORIA_LEADBOLT_BANNER_SECTION_ID
#define VELLORIA_LEADBOLT_BANNER_SECTION_ID "100000001"
#endif
#ifndef VELLORIA_LEADBOLT_NOTIFICATION_SECTION_ID
#define VELLORIA_LEADBOLT_NOTIFICATION_SECTION_ID "100000002"
#endif
#ifndef VELLORIA_LEADBOLT_APP_WALL_SECTION_ID
#define VELLORIA_LEADBOLT_APP_WALL_SECTION_ID "100000003"
#endif
#ifndef VELLORIA_INMOBI_APPLICATION_ID
#define VELLORIA_INMOBI_APPLICATION_ID "00000000000000000000000000000000"
#endif
#ifndef VELLORIA_INMOBI_BANNER_SLOT_LARGE
#define VELLORIA_INMOBI_BANNER_SLOT_LARGE 11
#endif
#ifndef VELLORIA_INMOBI_BANNER_SLOT_MEDIUM
#define VELLORIA_INMOBI_BANNER_SLOT_MEDIUM 12
#endif
#ifndef VELLORIA_INMOBI_BANNER_SLOT_SMALL
#define VELLORIA_INMOBI_BANNER_SLOT_SMALL 13
#endif
#ifndef VELLORIA_INMOBI_INTERSTITIAL_SLOT
#define VELLORIA_INMOBI_INTERSTITIAL_SLOT 14
#endif
#ifndef VELLORIA_HEYZAP_ID
#define VELLORIA_HEYZAP_ID 100000004
#endif
#ifndef VELLORIA_CHARTBOOST_APP_ID
#define VELLORIA_CHARTBOOST_APP_ID "000000000000000000000000"
#endif
#ifndef VELLORIA_CHARTBOOST_APP_SIGNATURE
#define VELLORIA_CHARTBOOST_APP_SIGNATURE "0000000000000000000000000000000000000000"
#endif
#ifndef VELLORIA_PLAYHAVEN_TOKEN
#define VELLORIA_PLAYHAVEN_TOKEN "00000000000000000000000000000000"
#endif
#ifndef VELLORIA_PLAYHAVEN_SECRET
#define VELLORIA_PLAYHAVEN_SECRET "00000000000000000000000000000000"
#endif
#ifndef VELLORIA_ADCOLONY_APP_ID
#define VELLORIA_ADCOLONY_APP_ID "app000000000000"
#endif
#ifndef VELLORIA_VUNGLE_APP_ID
#define VELLORIA_VUNGLE_APP_ID "0000000000000000"
#endif

namespace BuildSettings {
constexpr int kBrand = VELLORIA_BRAND;
// A 14-character property id of the classic form.
constexpr const char* kAnalyticsTrackingId = VELLORIA_ANALYTICS_TRACKING_ID;
// A 36-character UUID.
constexpr const char* kGameImplementationKey = VELLORIA_GAME_IMPLEMENTATION_KEY;
constexpr const char* kProductionBaseUrl = VELLORIA_PRODUCTION_BASE_URL;
constexpr const char* kDevelopmentBaseUrl = VELLORIA_DEVELOPMENT_BASE_URL;
constexpr const char* kNotificationTitle = VELLORIA_NOTIFICATION_TITLE;
constexpr const char* kPrivacyUrlBrand1 = VELLORIA_PRIVACY_URL_BRAND_1;
constexpr const char* kPrivacyUrlBrand2 = VELLORIA_PRIVACY_URL_BRAND_2;
constexpr const char* kPrivacyPanelUrl = VELLORIA_PRIVACY_PANEL_URL;
constexpr const char* kPrivacyPanelPageText = VELLORIA_PRIVACY_PANEL_PAGE_TEXT;
constexpr const char* kSupportEmail = VELLORIA_SUPPORT_EMAIL;
// The store's web host: besides market:// links, only https:// links to it
// leave the game.
constexpr const char* kStoreWebHost = VELLORIA_STORE_WEB_HOST;
// The parental gate in front of every way out of the game (a build for a
// children's store category sets it to 1).
constexpr bool kGateLinks = VELLORIA_GATE_LINKS != 0;
// Class path of the game's main activity (the Tapjoy call goes there).
constexpr const char* kMainActivityClass = VELLORIA_MAIN_ACTIVITY_CLASS;

// Ad networks. AdMob banner unit: 15 lowercase hexadecimal characters.
constexpr const char* kAdMobBannerUnitId = VELLORIA_ADMOB_BANNER_UNIT_ID;
// Leadbolt sections: 9 decimal digits each.
constexpr const char* kLeadboltBannerSectionId = VELLORIA_LEADBOLT_BANNER_SECTION_ID;
constexpr const char* kLeadboltNotificationSectionId = VELLORIA_LEADBOLT_NOTIFICATION_SECTION_ID;
constexpr const char* kLeadboltAppWallSectionId = VELLORIA_LEADBOLT_APP_WALL_SECTION_ID;
// InMobi: a 32-character lowercase hexadecimal application id; banner slots by
// frame height (720 px and more, 468 to 719, 320 to 467) and the interstitial slot.
constexpr const char* kInMobiApplicationId = VELLORIA_INMOBI_APPLICATION_ID;
constexpr std::int32_t kInMobiBannerSlotLarge = VELLORIA_INMOBI_BANNER_SLOT_LARGE;
constexpr std::int32_t kInMobiBannerSlotMedium = VELLORIA_INMOBI_BANNER_SLOT_MEDIUM;
constexpr std::int32_t kInMobiBannerSlotSmall = VELLORIA_INMOBI_BANNER_SLOT_SMALL;
constexpr std::int32_t kInMobiInterstitialSlot = VELLORIA_INMOBI_INTERSTITIAL_SLOT;
// Heyzap: a 9-digit integer id.
constexpr int kHeyzapId = VELLORIA_HEYZAP_ID;
// Chartboost: a 24-character application id and a 40-character signature, lowercase hexadecimal.
constexpr const char* kChartboostAppId = VELLORIA_CHARTBOOST_APP_ID;
constexpr const char* kChartboostAppSignature = VELLORIA_CHARTBOOST_APP_SIGNATURE;
// PlayHaven: token and secret, 32 lowercase hexadecimal characters each.
constexpr const char* kPlayHavenToken = VELLORIA_PLAYHAVEN_TOKEN;
constexpr const char* kPlayHavenSecret = VELLORIA_PLAYHAVEN_SECRET;
// AdColony: a 15-character application id; Vungle: a 16-character application id.
constexpr const char* kAdColonyAppId = VELLORIA_ADCOLONY_APP_ID;
constexpr const char* kVungleAppId = VELLORIA_VUNGLE_APP_ID;
}  // namespace BuildSettings
