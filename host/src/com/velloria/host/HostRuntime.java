package com.velloria.host;

import java.nio.file.Path;
import java.util.List;

/**
 * The desktop host's state, shared by the host classes the game calls.
 *
 * The launcher configures it once at start, loads the game's library through
 * it, tells it the game time every frame and calls pump() between frames on the
 * main thread: queued callbacks reach the game only there, never inside the
 * call that caused them. It also registers the three native methods below.
 */
public final class HostRuntime {
    private static final Object LOCK = new Object();
    private static final Trace TRACE = new Trace();
    private static final CallbackQueue QUEUE = new CallbackQueue();
    private static final SimulatedAdNetworks ADS = new SimulatedAdNetworks(QUEUE);

    private static HostConfig config = HostConfig.DEFAULT;
    private static Gallery gallery;
    private static double gameTime;
    private static String userEmail;
    private static String userToken;

    private HostRuntime() {}

    /** Writes the current frame as a PNG at path; registered by the launcher. */
    static native void nativeSaveScreenshot(String path);

    /** One line for the game's debug log; registered by the launcher. */
    static native void nativeLog(String line);

    /** The text with the game's secrets redacted, as the debug log has them; registered by the launcher. */
    static native String nativeRedact(String text);

    // ---- the launcher's side ----

    /**
     * Starts the host over with the launcher's options: the trace file (null for
     * none, truncated otherwise), the data folder (null: screenshots are only
     * recorded), the ads mode "none", "fill", "nofill" or "random:SEED", the network switch and
     * the installed packages as "pkg,pkg". Clears the trace, the pending
     * callbacks, the ad on show, the signed-in user and the game time. False,
     * with nothing changed, for an unknown ads mode; false also when the trace
     * file cannot be written (the rest is then in force).
     */
    public static boolean configure(String traceFile, String dataFolder, String adsMode, boolean networkOn,
                                    String installed) {
        HostConfig next = HostConfig.parse(traceFile, dataFolder, adsMode, networkOn, installed);
        if (next == null) {
            HostLog.line("host: unknown ads mode " + adsMode + " (none, fill, nofill or random:SEED)");
            return false;
        }
        synchronized (LOCK) {
            config = next;
            gallery = next.dataFolder() == null ? null : new Gallery(next.dataFolder());
            QUEUE.clear();
            ADS.restart(next.ads(), next.adsSeed());
            gameTime = 0;
            userEmail = null;
            userToken = null;
            return TRACE.restart(traceFile);
        }
    }

    /** Loads the game's native library by its absolute path; its JNI_OnLoad runs now. */
    public static boolean loadGameLibrary(String absolutePath) {
        try {
            System.load(absolutePath);
            return true;
        } catch (UnsatisfiedLinkError | RuntimeException e) {
            HostLog.line("host: cannot load the game library " + absolutePath + ": " + e.getMessage());
            return false;
        }
    }

    public static void setGameTime(double seconds) {
        synchronized (LOCK) {
            gameTime = seconds;
        }
    }

    /**
     * Sets the game time and delivers every callback due by then, in due order.
     * Callbacks queued while these run wait for a later pump.
     */
    public static void pump(double seconds) {
        List<HostCallback> due;
        synchronized (LOCK) {
            gameTime = seconds;
            due = QUEUE.takeDue(seconds);
        }
        for (HostCallback callback : due) deliver(callback);
    }

    /**
     * Delivers a callback written as a script line has it, e.g. ("interstitialReady",
     * "6 game_start"), at once. False when the name or the arguments do not fit.
     */
    public static boolean deliverCallback(String name, String arguments) {
        HostCallback callback = HostCallback.parse(name, arguments);
        if (callback == null) return false;
        deliver(callback);
        return true;
    }

    /** Whether an interstitial (or another full-screen ad) is on show over the game. */
    public static boolean isInterstitialShowing() {
        synchronized (LOCK) {
            return ADS.isShowing();
        }
    }

    /** What is on show, e.g. "Chartboost cb_rev_loop"; null when nothing is. */
    public static String shownInterstitial() {
        synchronized (LOCK) {
            return ADS.showing();
        }
    }

    /** The player closes the ad on show. */
    public static void closeInterstitial() {
        synchronized (LOCK) {
            ADS.close(gameTime);
        }
    }

    /** Signs a user in for the game services (email null: nobody is signed in). */
    public static void setUser(String email, String token) {
        synchronized (LOCK) {
            userEmail = email;
            userToken = email == null ? null : token;
        }
    }

    // ---- the trace, for whoever checks a run ----

    public static int traceSize() {
        synchronized (LOCK) {
            return TRACE.size();
        }
    }

    /** The trace line at index (from 0), or null. */
    public static String traceLine(int index) {
        synchronized (LOCK) {
            return TRACE.line(index);
        }
    }

    /** Forgets the lines kept in memory; the trace file keeps them. */
    public static void clearTrace() {
        synchronized (LOCK) {
            TRACE.clear();
        }
    }

    // ---- the host classes' side ----

    /** Records a call from the game: trace and log. */
    public static void record(String cls, String method, String signature, Object... args) {
        synchronized (LOCK) {
            TRACE.addCall(gameTime, cls, method, signature, args);
        }
        HostLog.line("host: " + cls + "." + method + " " + Json.array(args));
    }

    public static void analyticsEvent(String action, String label) {
        synchronized (LOCK) {
            ADS.analyticsEvent(action, label);
        }
    }

    public static void bannerRequested(int network) {
        synchronized (LOCK) {
            ADS.bannerRequested(network, gameTime);
        }
    }

    /** An interstitial load call; placementArgument is its location or tag, or null. */
    public static void interstitialRequested(int network, String placementArgument) {
        synchronized (LOCK) {
            ADS.interstitialRequested(network, placementArgument, gameTime);
        }
    }

    public static void adShown(String what, boolean incentivized) {
        synchronized (LOCK) {
            ADS.shown(what, incentivized);
        }
    }

    public static boolean isInstalled(String packageName) {
        synchronized (LOCK) {
            return packageName != null && config.installed().contains(packageName);
        }
    }

    /** 2 with a network connection, 0 without. */
    public static int networkStatus() {
        synchronized (LOCK) {
            return config.networkOn() ? 2 : 0;
        }
    }

    public static boolean isSignedIn() {
        synchronized (LOCK) {
            return userEmail != null;
        }
    }

    public static String userEmail() {
        synchronized (LOCK) {
            return userEmail;
        }
    }

    public static String userToken() {
        synchronized (LOCK) {
            return userToken;
        }
    }

    /** Has the launcher write the current frame into the gallery, when there is a data folder. */
    public static void saveScreenshot(String name) {
        Path picture;
        synchronized (LOCK) {
            picture = gallery == null ? null : gallery.nextPicture(name);
        }
        if (picture == null) return;
        try {
            nativeSaveScreenshot(picture.toString());
        } catch (UnsatisfiedLinkError notRegistered) {
            HostLog.line("host: no screenshot writer registered; " + picture + " not written");
        }
    }

    private static void deliver(HostCallback callback) {
        synchronized (LOCK) {
            TRACE.addCallback(gameTime, callback.cls, callback.method, callback.signature, callback.args);
        }
        HostLog.line("host: callback " + callback.cls + "." + callback.method + " " + Json.array(callback.args));
        callback.deliver();
    }
}
