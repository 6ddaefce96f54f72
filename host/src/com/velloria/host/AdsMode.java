package com.velloria.host;

/** How the simulated ad networks answer the game's load requests. */
enum AdsMode {
    /** No answer at all, as with networks that never call back. */
    NONE,
    /** Every banner loads and every interstitial becomes ready. */
    FILL,
    /** Every banner and every interstitial fails to load. */
    NOFILL,
    /** Each request loads or fails at random, from a seed: the same seed answers the same way. */
    RANDOM;

    /** The mode named "none", "fill", "nofill" or "random"; null for any other name. */
    static AdsMode named(String name) {
        if (name == null) return null;
        return switch (name) {
            case "none" -> NONE;
            case "fill" -> FILL;
            case "nofill" -> NOFILL;
            case "random" -> RANDOM;
            default -> null;
        };
    }
}
