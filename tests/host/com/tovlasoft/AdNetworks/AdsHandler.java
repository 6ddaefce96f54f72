package com.tovlasoft.AdNetworks;

import velloria.test.HostRecord;

// The host's service methods the game's screens call, recording each call.
public final class AdsHandler {
    private AdsHandler() {}

    public static void GAStartServices(String propertyId) { HostRecord.record("GAStartServices", propertyId); }
    public static void GASendScreenMeasure(String screen) { HostRecord.record("GASendScreenMeasure", screen); }
    public static void GASendEvent(String category, String action, String label) {
        HostRecord.record("GASendEvent", category, action, label);
    }
    public static void postFBStory(String message) { HostRecord.record("postFBStory", message); }
    public static void rateApp(String text) { HostRecord.record("rateApp", text); }
    public static void saveScreenshotToGallery(String name) { HostRecord.record("saveScreenshotToGallery", name); }
    public static void NN_setupLocalNotifications(String title, String message, int delay) {
        HostRecord.record("NN_setupLocalNotifications", title, message, delay);
    }
}
