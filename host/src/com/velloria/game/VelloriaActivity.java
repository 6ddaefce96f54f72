package com.velloria.game;

import com.velloria.host.HostRuntime;

/** The desktop stand-in of the game's main activity: pages, message boxes and Tapjoy are only recorded. */
public final class VelloriaActivity {
    private static final String CLASS = "VelloriaActivity";
    private static final String TWO_TEXTS = "(Ljava/lang/String;Ljava/lang/String;)V";

    private VelloriaActivity() {}

    public static void requestTapjoy(String applicationId, String secretKey) {
        HostRuntime.record(CLASS, "requestTapjoy", TWO_TEXTS, applicationId, secretKey);
    }

    /** A page the game would open in the browser. */
    public static void openURL(String url) {
        HostRuntime.record(CLASS, "openURL", "(Ljava/lang/String;)V", url);
    }

    /** The engine's native message box. */
    public static void showMessageBox(String title, String text) {
        HostRuntime.record(CLASS, "showMessageBox", TWO_TEXTS, title, text);
    }
}
