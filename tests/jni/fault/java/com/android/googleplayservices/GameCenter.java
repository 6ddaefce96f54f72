package com.android.googleplayservices;

import velloria.test.HostFaults;

// Game services whose every method can be made to fail (see HostFaults).
public final class GameCenter {
    private GameCenter() {}

    public static void login() { HostFaults.act("login"); }
    public static void signIn() { HostFaults.act("signIn"); }
    public static void signOut() { HostFaults.act("signOut"); }
    public static boolean isSignedIn() { return HostFaults.flag("isSignedIn"); }
    public static String getUserEmailAddress() { return HostFaults.text("getUserEmailAddress", "kid.parent@example.com"); }
    public static String getUserGPAuthToken() { return HostFaults.text("getUserGPAuthToken", "tok-42"); }
    public static boolean showAchievements() { return HostFaults.flag("showAchievements"); }
    public static void postAchievement(String id, int value) { HostFaults.act("postAchievement"); }
    public static void clearAllAchievements() { HostFaults.act("clearAllAchievements"); }
    public static boolean showScores() { return HostFaults.flag("showScores"); }
    public static void postScore(String id, int score) { HostFaults.act("postScore"); }
    public static void clearAllScores() { HostFaults.act("clearAllScores"); }
    public static boolean isApplicationInstalled(String packageName) { return HostFaults.flag("isApplicationInstalled"); }
}
