package com.android.googleplayservices;

// Game services whose methods do not have the signatures the game calls:
// other parameters, other return types, instance instead of static, or absent.
public final class GameCenter {
    private GameCenter() {}

    public static void login(int attempt) {}
    public static void signIn(String account) {}
    public static int isSignedIn() { return 1; }
    public static Object getUserEmailAddress() { return "kid.parent@example.com"; }
    public static String getUserGPAuthToken(String scope) { return "tok-42"; }
    public static void showAchievements() {}
    public static void postAchievement(int value, String id) {}
    public boolean showScores() { return true; }
    public static void postScore(String id, long score) {}
    public static String isApplicationInstalled(String packageName) { return "true"; }
}
