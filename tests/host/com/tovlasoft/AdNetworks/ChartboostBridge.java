package com.tovlasoft.AdNetworks;

import velloria.test.HostRecord;

// The host's Chartboost bridge, recording each call.
public final class ChartboostBridge {
    private ChartboostBridge() {}

    public static void setAppId(String appId) { HostRecord.record("CB.setAppId", appId); }
    public static void setAppSignature(String signature) { HostRecord.record("CB.setAppSignature", signature); }
    public static void startSession() { HostRecord.record("CB.startSession"); }
    public static void cacheInterstitial(String location) { HostRecord.record("CB.cacheInterstitial", location); }
    public static void showInterstitial(String location) { HostRecord.record("CB.showInterstitial", location); }
    public static void cacheMoreApps() { HostRecord.record("CB.cacheMoreApps"); }
    public static void showMoreApps() { HostRecord.record("CB.showMoreApps"); }
}
