package com.velloria.host;

import java.util.HashSet;
import java.util.Set;

/** What the launcher sets at start. */
record HostConfig(String traceFile, String dataFolder, AdsMode ads, long adsSeed, boolean networkOn,
                  Set<String> installed) {
    static final HostConfig DEFAULT = new HostConfig(null, null, AdsMode.NONE, 0, true, Set.of());

    /**
     * The configuration from the launcher's option texts; null when the ads mode is
     * unknown. The random mode carries its seed: "random:SEED", a decimal long.
     */
    static HostConfig parse(String traceFile, String dataFolder, String adsMode, boolean networkOn, String installed) {
        if (adsMode == null) return null;
        int colon = adsMode.indexOf(':');
        AdsMode ads = AdsMode.named(colon < 0 ? adsMode : adsMode.substring(0, colon));
        if (ads == null || (ads == AdsMode.RANDOM) != (colon >= 0)) return null;
        long seed = 0;
        if (colon >= 0) {
            try {
                seed = Long.parseLong(adsMode.substring(colon + 1));
            } catch (NumberFormatException e) {
                return null;
            }
        }
        String data = dataFolder == null || dataFolder.isEmpty() ? null : dataFolder;
        return new HostConfig(traceFile, data, ads, seed, networkOn, packages(installed));
    }

    /** "pkg,pkg" with blanks around the names and empty names ignored. */
    static Set<String> packages(String list) {
        if (list == null) return Set.of();
        Set<String> names = new HashSet<>();
        for (String name : list.split(",")) {
            String trimmed = name.trim();
            if (!trimmed.isEmpty()) names.add(trimmed);
        }
        return Set.copyOf(names);
    }
}
