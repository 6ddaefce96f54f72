package com.velloria.host;

/** The host's lines in the game's debug log, through the native side when it has registered its logger. */
final class HostLog {
    private HostLog() {}

    static void line(String text) {
        try {
            HostRuntime.nativeLog(text);
        } catch (UnsatisfiedLinkError notRegistered) {
            // No native logger: the trace still holds every call.
        }
    }
}
