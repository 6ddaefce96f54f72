package com.android.googleplayservices;

import velloria.test.HostRecord;

// The host's game services as a game test needs them: nobody is signed in
// until the test signs a user in.
public final class GameCenter {
    private static String email;
    private static String token;

    private GameCenter() {}

    public static synchronized void signInForTest(String userEmail, String userToken) {
        email = userEmail;
        token = userEmail == null ? null : userToken;
    }

    public static synchronized boolean isSignedIn() {
        HostRecord.record("isSignedIn");
        return email != null;
    }

    public static synchronized String getUserEmailAddress() {
        HostRecord.record("getUserEmailAddress");
        return email;
    }

    public static synchronized String getUserGPAuthToken() {
        HostRecord.record("getUserGPAuthToken");
        return token;
    }
}
