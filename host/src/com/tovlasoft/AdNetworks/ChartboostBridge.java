package com.tovlasoft.AdNetworks;

import com.velloria.host.HostRuntime;

/**
 * The Java half of the Chartboost bridge, simulated: a cached interstitial is
 * reported ready (or failed) through AdsHandler's callbacks with network id 6.
 */
public final class ChartboostBridge {
    private static final String CLASS = "Chartboost";
    private static final String TEXT = "(Ljava/lang/String;)V";
    private static final int CHARTBOOST = 6;

    private ChartboostBridge() {}

    public static void setAppId(String applicationId) {
        HostRuntime.record(CLASS, "setAppId", TEXT, applicationId);
    }

    public static void setAppSignature(String signature) {
        HostRuntime.record(CLASS, "setAppSignature", TEXT, signature);
    }

    public static void startSession() {
        HostRuntime.record(CLASS, "startSession", "()V");
    }

    public static void cacheInterstitial(String location) {
        HostRuntime.record(CLASS, "cacheInterstitial", TEXT, location);
        HostRuntime.interstitialRequested(CHARTBOOST, location);
    }

    public static void showInterstitial(String location) {
        HostRuntime.record(CLASS, "showInterstitial", TEXT, location);
        HostRuntime.adShown("Chartboost interstitial " + location, false);
    }

    public static void cacheMoreApps() {
        HostRuntime.record(CLASS, "cacheMoreApps", "()V");
    }

    public static void showMoreApps() {
        HostRuntime.record(CLASS, "showMoreApps", "()V");
        HostRuntime.adShown("Chartboost more apps", false);
    }
}
