package com.velloria.host;

import com.android.googleplayservices.GameCenter;
import com.tovlasoft.AdNetworks.AdsHandler;

/**
 * One call of a native method that the game exports, with what the trace records of it.
 * Plain calls rather than lambdas: the first callbacks come during the game's
 * launch, where bootstrapping call sites would cost more than the calls.
 */
final class HostCallback {
    final String cls;
    final String method;
    final String signature;
    final Object[] args;

    private HostCallback(String cls, String method, String signature, Object... args) {
        this.cls = cls;
        this.method = method;
        this.signature = signature;
        this.args = args;
    }

    static HostCallback signInStatus(int status) {
        return new HostCallback("AdsHandler", "signInStatus", "(I)V", status);
    }

    static HostCallback checkApplicationInstalled(int installed) {
        return new HostCallback("AdsHandler", "checkApplicationInstalled", "(I)V", installed);
    }

    static HostCallback rewardUser() {
        return new HostCallback("AdsHandler", "rewardUser", "()V");
    }

    static HostCallback showNativeMessageBox(String title, String message) {
        return new HostCallback("AdsHandler", "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", title,
                message);
    }

    static HostCallback bannerFailedToLoad(int network) {
        return new HostCallback("AdsHandler", "bannerFailedToLoad", "(I)V", network);
    }

    static HostCallback bannerLoaded(int network) {
        return new HostCallback("AdsHandler", "bannerLoaded", "(I)V", network);
    }

    static HostCallback interstitialFailedToLoad(int network, String placement) {
        return new HostCallback("AdsHandler", "interstitialFailedToLoad", "(ILjava/lang/String;)V", network, placement);
    }

    static HostCallback interstitialReady(int network, String placement) {
        return new HostCallback("AdsHandler", "interstitialReady", "(ILjava/lang/String;)V", network, placement);
    }

    static HostCallback cloudDataReceived(int key, String data) {
        return new HostCallback("GameCenter", "cloudDataReceived", "(ILjava/lang/String;)V", key, data);
    }

    /**
     * A callback written as a script would: its name, then its arguments separated by
     * blanks, where the last text argument takes the rest of the line
     * ("interstitialReady 6 game_start", "showNativeMessageBox Title Some message").
     * Null when the name is unknown or the arguments do not fit.
     */
    static HostCallback parse(String name, String argumentText) {
        String rest = argumentText == null ? "" : argumentText.strip();
        try {
            return switch (name == null ? "" : name) {
                case "signInStatus" -> signInStatus(Integer.parseInt(rest));
                case "checkApplicationInstalled" -> checkApplicationInstalled(Integer.parseInt(rest));
                case "rewardUser" -> rest.isEmpty() ? rewardUser() : null;
                case "bannerFailedToLoad" -> bannerFailedToLoad(Integer.parseInt(rest));
                case "bannerLoaded" -> bannerLoaded(Integer.parseInt(rest));
                case "showNativeMessageBox" -> twoTexts(rest);
                case "interstitialFailedToLoad", "interstitialReady", "cloudDataReceived" -> numberAndText(name, rest);
                default -> null;
            };
        } catch (NumberFormatException notANumber) {
            return null;
        }
    }

    private static HostCallback twoTexts(String rest) {
        String[] parts = rest.split("\\s+", 2);
        return parts.length == 2 ? showNativeMessageBox(parts[0], parts[1]) : null;
    }

    /** One of the callbacks that take a number and a text. */
    private static HostCallback numberAndText(String name, String rest) {
        String[] parts = rest.split("\\s+", 2);
        if (parts.length != 2) return null;
        int number = Integer.parseInt(parts[0]);
        return switch (name) {
            case "interstitialFailedToLoad" -> interstitialFailedToLoad(number, parts[1]);
            case "interstitialReady" -> interstitialReady(number, parts[1]);
            default -> cloudDataReceived(number, parts[1]);
        };
    }

    /**
     * Calls the game. Without the game's library loaded the call only goes to the
     * log, and an exception the game left behind is logged, so that the callbacks
     * after this one still arrive.
     */
    void deliver() {
        try {
            call();
        } catch (UnsatisfiedLinkError notLoaded) {
            HostLog.line("host: callback " + cls + "." + method + " not delivered: the game library is not loaded");
        } catch (RuntimeException thrown) {
            HostLog.line("host: callback " + cls + "." + method + " threw " + thrown);
        }
    }

    private void call() {
        switch (method) {
            case "signInStatus" -> AdsHandler.signInStatus(number(0));
            case "checkApplicationInstalled" -> AdsHandler.checkApplicationInstalled(number(0));
            case "rewardUser" -> AdsHandler.rewardUser();
            case "showNativeMessageBox" -> AdsHandler.showNativeMessageBox(text(0), text(1));
            case "bannerFailedToLoad" -> AdsHandler.bannerFailedToLoad(number(0));
            case "bannerLoaded" -> AdsHandler.bannerLoaded(number(0));
            case "interstitialFailedToLoad" -> AdsHandler.interstitialFailedToLoad(number(0), text(1));
            case "interstitialReady" -> AdsHandler.interstitialReady(number(0), text(1));
            case "cloudDataReceived" -> GameCenter.cloudDataReceived(number(0), text(1));
        }
    }

    private int number(int index) {
        return (Integer) args[index];
    }

    private String text(int index) {
        return (String) args[index];
    }
}
