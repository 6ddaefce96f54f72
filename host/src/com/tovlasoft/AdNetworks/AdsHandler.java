package com.tovlasoft.AdNetworks;

import com.velloria.host.HostRuntime;

/**
 * The desktop stand-in of the host's ads handler: the ad networks, analytics,
 * sharing, rating, screenshots, notifications and the network status. Every
 * method records itself in the host trace; the ad networks are simulated (see
 * HostRuntime), everything that would leave the device is only recorded.
 */
public final class AdsHandler {
    private static final String CLASS = "AdsHandler";
    private static final String TEXT = "(Ljava/lang/String;)V";

    private AdsHandler() {}

    // ---- callbacks into the game (exported by its library) ----

    public static native void signInStatus(int status);

    public static native void checkApplicationInstalled(int installed);

    public static native void rewardUser();

    public static native void showNativeMessageBox(String title, String message);

    public static native void bannerFailedToLoad(int network);

    public static native void bannerLoaded(int network);

    public static native void interstitialFailedToLoad(int network, String placement);

    public static native void interstitialReady(int network, String placement);

    // ---- AdColony ----

    public static void adcolonyInitialize(String applicationId) {
        record("adcolonyInitialize", TEXT, applicationId);
    }

    public static void adcolonyPlayVideo(String zoneId) {
        record("adcolonyPlayVideo", TEXT, zoneId);
        HostRuntime.adShown("AdColony video " + zoneId, false);
    }

    // ---- AdMob ----

    public static void adMobInitializeInterstaial(String adUnitId) {
        record("adMobInitializeInterstaial", TEXT, adUnitId);
        HostRuntime.interstitialRequested(8, null);
    }

    public static void adMobPresentInterstaial() {
        record("adMobPresentInterstaial", "()V");
        HostRuntime.adShown("AdMob interstitial", false);
    }

    public static void adMobInitializeBanner(String adUnitId) {
        record("adMobInitializeBanner", TEXT, adUnitId);
        HostRuntime.bannerRequested(8);
    }

    public static void adMobHideBanner() {
        record("adMobHideBanner", "()V");
    }

    // ---- Airpush ----

    public static void startAirPushSmartAds() {
        record("startAirPushSmartAds", "()V");
    }

    public static void startAirPushAllAds() {
        record("startAirPushAllAds", "()V");
    }

    // ---- AppNext ----

    public static void initAppNextInterstitial() {
        record("initAppNextInterstitial", "()V");
        HostRuntime.interstitialRequested(15, null);
    }

    public static void showAppNextInterstitial() {
        record("showAppNextInterstitial", "()V");
        HostRuntime.adShown("AppNext interstitial", false);
    }

    // ---- Flurry ----

    public static void flurryStartSession(String key) {
        record("flurryStartSession", TEXT, key);
    }

    public static void flurryLogEvent(String eventName) {
        record("flurryLogEvent", TEXT, eventName);
    }

    public static void flurryAdsInitializeAds() {
        record("flurryAdsInitializeAds", "()V");
    }

    public static void flurryAdsFetchAdsForSpace(String adSpaceName) {
        record("flurryAdsFetchAdsForSpace", TEXT, adSpaceName);
    }

    public static void flurryAdsDisplayAdsForSpace(String adSpaceName) {
        record("flurryAdsDisplayAdsForSpace", TEXT, adSpaceName);
        HostRuntime.adShown("Flurry " + adSpaceName, false);
    }

    public static void flurryAdsForSpaceJNI(String adSpaceName) {
        record("flurryAdsForSpaceJNI", TEXT, adSpaceName);
    }

    // ---- Heyzap ----

    public static void initHZInterstitial(String tag, int id) {
        record("initHZInterstitial", "(Ljava/lang/String;I)V", tag, id);
        HostRuntime.interstitialRequested(5, tag);
    }

    public static void showHZInterstitial(String tag) {
        record("showHZInterstitial", TEXT, tag);
        HostRuntime.adShown("Heyzap interstitial " + tag, false);
    }

    public static void initHZIncentivizedAd() {
        record("initHZIncentivizedAd", "()V");
        HostRuntime.interstitialRequested(5, null);
    }

    public static void showHZIncentivizedAd() {
        record("showHZIncentivizedAd", "()V");
        HostRuntime.adShown("Heyzap incentivized ad", true);
    }

    // ---- InMobi ----

    public static void IM_InitInterstitial(String applicationId, long slot) {
        record("IM_InitInterstitial", "(Ljava/lang/String;J)V", applicationId, slot);
        HostRuntime.interstitialRequested(4, null);
    }

    public static void IM_ShowInterstitial() {
        record("IM_ShowInterstitial", "()V");
        HostRuntime.adShown("InMobi interstitial", false);
    }

    public static void IM_RefreshInterstitial() {
        record("IM_RefreshInterstitial", "()V");
    }

    public static void IM_InitBanner(String applicationId, long slot) {
        record("IM_InitBanner", "(Ljava/lang/String;J)V", applicationId, slot);
        HostRuntime.bannerRequested(4);
    }

    // ---- Leadbolt ----

    public static void startLeadBoltServices(String sectionId) {
        record("startLeadBoltServices", TEXT, sectionId);
        HostRuntime.bannerRequested(2);
    }

    public static void hideLeadBoltBannerAd() {
        record("hideLeadBoltBannerAd", "()V");
    }

    public static void startLeadBoltPushServices(String sectionId) {
        record("startLeadBoltPushServices", TEXT, sectionId);
    }

    public static void pauseLeadBoltPushServices(String sectionId) {
        record("pauseLeadBoltPushServices", TEXT, sectionId);
    }

    public static void resumeLeadBoltPushServices(String sectionId) {
        record("resumeLeadBoltPushServices", TEXT, sectionId);
    }

    public static void startLeadBoltAppWallServices(String sectionId) {
        record("startLeadBoltAppWallServices", TEXT, sectionId);
    }

    // ---- MobileCore ----

    public static void showMobileCoreStickeez() {
        record("showMobileCoreStickeez", "()V");
    }

    public static void showMobileCoreInterstitial() {
        record("showMobileCoreInterstitial", "()V");
        HostRuntime.adShown("MobileCore interstitial", false);
    }

    // ---- PlayHaven ----

    public static void initializePHInterstial(String token) {
        record("initializePHInterstial", TEXT, token);
        HostRuntime.interstitialRequested(3, null);
    }

    public static void showPMInterstial(String placement) {
        record("showPMInterstial", TEXT, placement);
        HostRuntime.adShown("PlayHaven interstitial " + placement, false);
    }

    // ---- RevMob ----

    public static void initRevMobInterstitial() {
        record("initRevMobInterstitial", "()V");
        HostRuntime.interstitialRequested(17, null);
    }

    public static void showRevMobInterstitial() {
        record("showRevMobInterstitial", "()V");
        HostRuntime.adShown("RevMob interstitial", false);
    }

    public static void showAppOfTheDay() {
        record("showAppOfTheDay", "()V");
        HostRuntime.adShown("RevMob app of the day", false);
    }

    // ---- StartApp ----

    public static void initStartAppInterstitial() {
        record("initStartAppInterstitial", "()V");
        HostRuntime.interstitialRequested(14, null);
    }

    public static void showStartAppInterstitial() {
        record("showStartAppInterstitial", "()V");
        HostRuntime.adShown("StartApp interstitial", false);
    }

    // ---- Vungle ----

    public static void initializeVungle(String applicationId) {
        record("initializeVungle", TEXT, applicationId);
    }

    public static void stopVungleAd() {
        record("stopVungleAd", "()V");
    }

    public static void playVungleAd() {
        record("playVungleAd", "()V");
        HostRuntime.adShown("Vungle video", false);
    }

    public static void playIncentivizedVungleAd() {
        record("playIncentivizedVungleAd", "()V");
        HostRuntime.adShown("Vungle incentivized video", true);
    }

    // ---- queries the game needs answered at once ----

    public static boolean isApplicationInstalled(String packageName) {
        record("isApplicationInstalled", "(Ljava/lang/String;)Z", packageName);
        return HostRuntime.isInstalled(packageName);
    }

    public static int NetworkIsPresent() {
        record("NetworkIsPresent", "()I");
        return HostRuntime.networkStatus();
    }

    // ---- analytics ----

    public static void GAStartServices(String propertyId) {
        record("GAStartServices", TEXT, propertyId);
    }

    public static void GASendScreenMeasure(String screenName) {
        record("GASendScreenMeasure", TEXT, screenName);
    }

    public static void GASendEvent(String category, String action, String label) {
        record("GASendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", category, action, label);
        HostRuntime.analyticsEvent(action, label);
    }

    // ---- sharing, rating, screenshots, notifications ----

    public static void postFBStory(String message) {
        record("postFBStory", TEXT, message);
    }

    public static void rateApp(String text) {
        record("rateApp", TEXT, text);
    }

    public static void autoRateApp(String text) {
        record("autoRateApp", TEXT, text);
    }

    public static void saveScreenshotToGallery(String name) {
        record("saveScreenshotToGallery", TEXT, name);
        HostRuntime.saveScreenshot(name);
    }

    public static void NN_setupLocalNotifications(String title, String message, int delaySeconds) {
        record("NN_setupLocalNotifications", "(Ljava/lang/String;Ljava/lang/String;I)V", title, message, delaySeconds);
    }

    public static void viralShare(String first, String second, String third) {
        record("viralShare", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", first, second, third);
    }

    public static void viralNewsletter() {
        record("viralNewsletter", "()V");
    }

    private static void record(String method, String signature, Object... args) {
        HostRuntime.record(CLASS, method, signature, args);
    }
}
