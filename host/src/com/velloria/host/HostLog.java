package com.velloria.host;

/**
 * The host's lines in the game's debug log, through the native side when it has registered its logger,
 * and the redaction of the game's secrets for the host's other records (the trace), by that same logger.
 */
final class HostLog {
    private HostLog() {}

    static void line(String text) {
        try {
            HostRuntime.nativeLog(text);
        } catch (UnsatisfiedLinkError notRegistered) {
            // No native logger: the trace still holds every call.
        }
    }

    /** The text with every secret the game knows redacted; as it is when no native logger is registered. */
    static String redacted(String text) {
        try {
            return HostRuntime.nativeRedact(text);
        } catch (UnsatisfiedLinkError notRegistered) {
            return text;
        }
    }
}
