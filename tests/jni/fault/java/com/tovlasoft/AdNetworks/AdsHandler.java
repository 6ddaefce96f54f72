package com.tovlasoft.AdNetworks;

import velloria.test.HostFaults;

// A few of the ads handler's methods, each able to fail (see HostFaults).
public final class AdsHandler {
    private AdsHandler() {}

    public static int NetworkIsPresent() { return HostFaults.number("NetworkIsPresent", 2); }
    public static boolean isApplicationInstalled(String packageName) { return HostFaults.flag("isApplicationInstalled"); }
    public static void adMobInitializeBanner(String adUnitId) { HostFaults.act("adMobInitializeBanner"); }
    public static void GASendEvent(String category, String action, String label) { HostFaults.act("GASendEvent"); }
    public static void rateApp(String text) { HostFaults.act("rateApp"); }
    public static void saveScreenshotToGallery(String name) { HostFaults.act("saveScreenshotToGallery"); }
    public static void NN_setupLocalNotifications(String title, String message, int delaySeconds) {
        HostFaults.act("NN_setupLocalNotifications");
    }
}
