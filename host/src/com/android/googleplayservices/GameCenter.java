package com.android.googleplayservices;

import com.velloria.host.HostRuntime;

/**
 * The desktop stand-in of the host's game services. Nobody is signed in unless
 * the launcher signs a user in; achievements and scores are only recorded.
 */
public final class GameCenter {
    private static final String CLASS = "GameCenter";

    private GameCenter() {}

    /** Cloud data for the game (exported by its library). */
    public static native void cloudDataReceived(int key, String data);

    public static void login() {
        record("login", "()V");
    }

    public static void signIn() {
        record("signIn", "()V");
    }

    public static void signOut() {
        record("signOut", "()V");
    }

    public static boolean isSignedIn() {
        record("isSignedIn", "()Z");
        return HostRuntime.isSignedIn();
    }

    /** The signed-in user's address; null when nobody is signed in. */
    public static String getUserEmailAddress() {
        record("getUserEmailAddress", "()Ljava/lang/String;");
        return HostRuntime.userEmail();
    }

    /** The signed-in user's access token; null when nobody is signed in. */
    public static String getUserGPAuthToken() {
        record("getUserGPAuthToken", "()Ljava/lang/String;");
        return HostRuntime.userToken();
    }

    /** True when the achievements page opens, which needs a signed-in user. */
    public static boolean showAchievements() {
        record("showAchievements", "()Z");
        return HostRuntime.isSignedIn();
    }

    public static void postAchievement(String achievementId, int value) {
        record("postAchievement", "(Ljava/lang/String;I)V", achievementId, value);
    }

    public static void clearAllAchievements() {
        record("clearAllAchievements", "()V");
    }

    /** True when the leaderboards open, which needs a signed-in user. */
    public static boolean showScores() {
        record("showScores", "()Z");
        return HostRuntime.isSignedIn();
    }

    public static void postScore(String leaderboardId, int score) {
        record("postScore", "(Ljava/lang/String;I)V", leaderboardId, score);
    }

    public static void clearAllScores() {
        record("clearAllScores", "()V");
    }

    public static boolean isApplicationInstalled(String packageName) {
        record("isApplicationInstalled", "(Ljava/lang/String;)Z", packageName);
        return HostRuntime.isInstalled(packageName);
    }

    private static void record(String method, String signature, Object... args) {
        HostRuntime.record(CLASS, method, signature, args);
    }
}
