package com.velloria.host;

import com.android.googleplayservices.GameCenter;
import com.tovlasoft.AdNetworks.AdsHandler;
import java.util.function.BiFunction;

/** One call of a native method that the game exports, with what the trace records of it. */
final class HostCallback {
    final String cls;
    final String method;
    final String signature;
    final Object[] args;
    private final Runnable call;

    private HostCallback(String cls, String method, String signature, Runnable call, Object... args) {
        this.cls = cls;
        this.method = method;
        this.signature = signature;
        this.call = call;
        this.args = args;
    }

    static HostCallback signInStatus(int status) {
        return new HostCallback("AdsHandler", "signInStatus", "(I)V", () -> AdsHandler.signInStatus(status), status);
    }

    static HostCallback checkApplicationInstalled(int installed) {
        return new HostCallback("AdsHandler", "checkApplicationInstalled", "(I)V",
                () -> AdsHandler.checkApplicationInstalled(installed), installed);
    }

    static HostCallback rewardUser() {
        return new HostCallback("AdsHandler", "rewardUser", "()V", AdsHandler::rewardUser);
    }

    static HostCallback showNativeMessageBox(String title, String message) {
        return new HostCallback("AdsHandler", "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V",
                () -> AdsHandler.showNativeMessageBox(title, message), title, message);
    }

    static HostCallback bannerFailedToLoad(int network) {
        return new HostCallback("AdsHandler", "bannerFailedToLoad", "(I)V",
                () -> AdsHandler.bannerFailedToLoad(network), network);
    }

    static HostCallback bannerLoaded(int network) {
        return new HostCallback("AdsHandler", "bannerLoaded", "(I)V", () -> AdsHandler.bannerLoaded(network), network);
    }

    static HostCallback interstitialFailedToLoad(int network, String placement) {
        return new HostCallback("AdsHandler", "interstitialFailedToLoad", "(ILjava/lang/String;)V",
                () -> AdsHandler.interstitialFailedToLoad(network, placement), network, placement);
    }

    static HostCallback interstitialReady(int network, String placement) {
        return new HostCallback("AdsHandler", "interstitialReady", "(ILjava/lang/String;)V",
                () -> AdsHandler.interstitialReady(network, placement), network, placement);
    }

    static HostCallback cloudDataReceived(int key, String data) {
        return new HostCallback("GameCenter", "cloudDataReceived", "(ILjava/lang/String;)V",
                () -> GameCenter.cloudDataReceived(key, data), key, data);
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
                case "showNativeMessageBox" -> twoTexts(rest, HostCallback::showNativeMessageBox);
                case "interstitialFailedToLoad" -> numberAndText(rest, HostCallback::interstitialFailedToLoad);
                case "interstitialReady" -> numberAndText(rest, HostCallback::interstitialReady);
                case "cloudDataReceived" -> numberAndText(rest, HostCallback::cloudDataReceived);
                default -> null;
            };
        } catch (NumberFormatException notANumber) {
            return null;
        }
    }

    private static HostCallback twoTexts(String rest, BiFunction<String, String, HostCallback> make) {
        String[] parts = rest.split("\\s+", 2);
        return parts.length == 2 ? make.apply(parts[0], parts[1]) : null;
    }

    private static HostCallback numberAndText(String rest, BiFunction<Integer, String, HostCallback> make) {
        String[] parts = rest.split("\\s+", 2);
        return parts.length == 2 ? make.apply(Integer.parseInt(parts[0]), parts[1]) : null;
    }

    /**
     * Calls the game. Without the game's library loaded the call only goes to the
     * log, and an exception the game left behind is logged, so that the callbacks
     * after this one still arrive.
     */
    void deliver() {
        try {
            call.run();
        } catch (UnsatisfiedLinkError notLoaded) {
            HostLog.line("host: callback " + cls + "." + method + " not delivered: the game library is not loaded");
        } catch (RuntimeException thrown) {
            HostLog.line("host: callback " + cls + "." + method + " threw " + thrown);
        }
    }
}
