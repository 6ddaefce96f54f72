#pragma once
// Build settings: identifiers and keys of outside services, server endpoints,
// page addresses, the notification title and the brand. The values here are
// harmless placeholders; a release build passes its own with -D on the
// compiler's command line (e.g. -DVELLORIA_GAME_IMPLEMENTATION_KEY=\"...\").
// None of them is ever shown to the user or written to a log.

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
#define VELLORIA_PRODUCTION_BASE_URL "http://config.example.invalid:81"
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
#ifndef VELLORIA_SUPPORT_EMAIL
#define VELLORIA_SUPPORT_EMAIL "support@example.invalid"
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
// Class path of the game's main activity (the Tapjoy call goes there).
constexpr const char* kMainActivityClass = VELLORIA_MAIN_ACTIVITY_CLASS;
}  // namespace BuildSettings
