package com.velloria.host;

import java.util.SplittableRandom;

/**
 * Ad networks that answer the game's load requests the way real ones would: a
 * while later, through the game's callbacks, never inside the request itself.
 *
 * Interstitial reports carry the placement under which the game will ask for
 * the ad, which the load calls themselves mostly do not name (Chartboost is
 * always asked to cache the same location). The game announces every
 * interstitial request with an analytics event, sent just before the load call,
 * whose label is "Interstitial <network> <placement>". The latest such
 * announcement is kept and used by the next load call of that network. A load
 * call with no announcement falls back to its own location or tag argument
 * where it has one; with neither it gets no answer.
 */
final class SimulatedAdNetworks {
    static final double ANSWER_DELAY_SECONDS = 0.5;

    private static final String REQUEST_ACTION = "Ad Requested";
    private static final String INTERSTITIAL_LABEL = "Interstitial ";

    private final CallbackQueue queue;
    private AdsMode mode = AdsMode.NONE;
    private SplittableRandom fillDraws = new SplittableRandom(0);
    private int filled;
    private int failed;
    private String announcedNetwork;
    private String announcedPlacement;
    private String showing;
    private boolean showingIncentivized;

    SimulatedAdNetworks(CallbackQueue queue) {
        this.queue = queue;
    }

    void restart(AdsMode mode, long seed) {
        this.mode = mode;
        // Not java.util.Random: its first draw is the same for every small seed,
        // and seeds are mostly small. This one mixes the seed into every draw.
        fillDraws = new SplittableRandom(seed);
        filled = 0;
        failed = 0;
        if (mode == AdsMode.RANDOM) HostLog.line("host: ads fill or fail at random, seed " + seed);
        announcedNetwork = null;
        announcedPlacement = null;
        showing = null;
        showingIncentivized = false;
    }

    /** Every analytics event passes here; interstitial requests announce their placement. */
    void analyticsEvent(String action, String label) {
        if (!REQUEST_ACTION.equals(action) || label == null || !label.startsWith(INTERSTITIAL_LABEL)) return;
        String rest = label.substring(INTERSTITIAL_LABEL.length());
        int lastBlank = rest.lastIndexOf(' ');
        if (lastBlank <= 0 || lastBlank == rest.length() - 1) return;
        announcedNetwork = rest.substring(0, lastBlank);
        announcedPlacement = rest.substring(lastBlank + 1);
    }

    void bannerRequested(int network, double now) {
        if (mode == AdsMode.NONE) return;
        queue.add(now + ANSWER_DELAY_SECONDS,
                fills() ? HostCallback.bannerLoaded(network) : HostCallback.bannerFailedToLoad(network));
    }

    /** A load call; placementArgument is the call's own location or tag, or null. */
    void interstitialRequested(int network, String placementArgument, double now) {
        String placement = placementArgument;
        String name = networkName(network);
        if (name.equals(announcedNetwork)) {
            placement = announcedPlacement;
            announcedNetwork = null;
            announcedPlacement = null;
        }
        if (mode == AdsMode.NONE) return;
        if (placement == null) {
            HostLog.line("host: " + name + " interstitial requested with no placement known; not answered");
            return;
        }
        queue.add(now + ANSWER_DELAY_SECONDS, fills()
                ? HostCallback.interstitialReady(network, placement)
                : HostCallback.interstitialFailedToLoad(network, placement));
    }

    /** Whether the request being answered fills; a random draw counts and logs itself. */
    private boolean fills() {
        if (mode != AdsMode.RANDOM) return mode == AdsMode.FILL;
        boolean fill = fillDraws.nextBoolean();
        if (fill) ++filled;
        else ++failed;
        HostLog.line("host: random ads: " + (fill ? "fill" : "fail") + " (" + filled + " filled, " + failed
                + " failed so far)");
        return fill;
    }

    /** A show call: the ad covers the game until it is closed. */
    void shown(String what, boolean incentivized) {
        showing = what;
        showingIncentivized = incentivized;
        HostLog.line("host: showing " + what);
    }

    boolean isShowing() {
        return showing != null;
    }

    String showing() {
        return showing;
    }

    /** Closes the ad on show; a watched incentivised ad rewards the player at the next pump. */
    void close(double now) {
        if (showing == null) return;
        if (showingIncentivized) queue.add(now, HostCallback.rewardUser());
        HostLog.line("host: closed " + showing);
        showing = null;
        showingIncentivized = false;
    }

    /** The name the game's analytics labels use for a network id. */
    static String networkName(int network) {
        return switch (network) {
            case -1 -> "House Ads";
            case 1 -> "iAds";
            case 2 -> "Leadbolt";
            case 4 -> "InMobi";
            case 5 -> "Heyzap";
            case 6 -> "Chartboost";
            case 7 -> "AdColony";
            case 8 -> "AdMob";
            case 9 -> "Vungle";
            case 10 -> "MobiGirl";
            case 11 -> "Airpush";
            case 12 -> "AppLovin";
            case 14 -> "StartApp";
            case 15 -> "AppNext";
            case 16 -> "MobileCore";
            case 17 -> "RevMob";
            default -> "No Ad Network found";
        };
    }
}
