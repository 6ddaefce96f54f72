package velloria.test;

import java.util.ArrayList;
import java.util.List;

// Every host call the game makes in a test, in order, as "method arg|arg|...".
public final class HostRecord {
    private static final List<String> calls = new ArrayList<>();

    private HostRecord() {}

    public static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method);
        for (int i = 0; i < args.length; ++i) line.append(i == 0 ? " " : "|").append(args[i]);
        calls.add(line.toString());
    }

    // The calls since the last drain, one a line.
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
