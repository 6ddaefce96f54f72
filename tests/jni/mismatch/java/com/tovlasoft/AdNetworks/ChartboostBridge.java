package com.tovlasoft.AdNetworks;

// A host class that is there but cannot be initialised: its static
// initialiser throws, so every lookup of it fails.
public final class ChartboostBridge {
    private static final String APP_ID = broken();

    private ChartboostBridge() {}

    private static String broken() {
        throw new IllegalStateException("host class failed to initialise");
    }

    public static void setAppId(String applicationId) {}
    public static void startSession() {}
    public static void cacheMoreApps() {}
    public static void showMoreApps() {}
    public static String appId() { return APP_ID; }
}
