package com.velloria.host;

import java.nio.file.Path;
import java.util.HashSet;
import java.util.Set;

/** What the launcher sets at start. */
record HostConfig(String traceFile, Path dataFolder, AdsMode ads, boolean networkOn, Set<String> installed) {
    static final HostConfig DEFAULT = new HostConfig(null, null, AdsMode.NONE, true, Set.of());

    /** The configuration from the launcher's option texts; null when the ads mode is unknown. */
    static HostConfig parse(String traceFile, String dataFolder, String adsMode, boolean networkOn, String installed) {
        AdsMode ads = AdsMode.named(adsMode);
        if (ads == null) return null;
        Path data = dataFolder == null || dataFolder.isEmpty() ? null : Path.of(dataFolder);
        return new HostConfig(traceFile, data, ads, networkOn, packages(installed));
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
