package com.velloria.host;

import java.io.BufferedWriter;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * The host trace: one JSON object a line for every call from the game and every
 * callback to it. Kept in memory for inspection and, when a file is given,
 * written through to it line by line so that a run that dies keeps its trace.
 */
final class Trace {
    private final List<String> lines = new ArrayList<>();
    private BufferedWriter file;
    private Path filePath;

    /** Starts over: no lines, and the file (if any) truncated. False when it cannot be opened. */
    boolean restart(String path) {
        lines.clear();
        closeFile();
        if (path == null || path.isEmpty()) return true;
        try {
            filePath = Path.of(path);
            file = Files.newBufferedWriter(filePath, StandardCharsets.UTF_8);
            return true;
        } catch (IOException | RuntimeException e) {
            HostLog.line("host: cannot write the trace to " + path + ": " + e.getMessage());
            filePath = null;
            return false;
        }
    }

    static String callLine(double t, String cls, String method, String signature, Object[] args) {
        return head(t, cls, method, signature, args) + "}";
    }

    static String callbackLine(double t, String cls, String method, String signature, Object[] args) {
        return head(t, cls, method, signature, args) + ", \"dir\": \"callback\"}";
    }

    private static String head(double t, String cls, String method, String signature, Object[] args) {
        return "{\"t\": " + Json.number(t) + ", \"class\": " + Json.quote(cls) + ", \"method\": " + Json.quote(method)
                + ", \"signature\": " + Json.quote(signature) + ", \"args\": " + Json.array(redacted(args));
    }

    /** Texts with the game's secrets redacted before they are quoted: quoting escapes a secret's quote marks. */
    private static Object[] redacted(Object[] args) {
        Object[] out = args.clone();
        for (int i = 0; i < out.length; i++)
            if (out[i] instanceof String s) out[i] = HostLog.redacted(s);
        return out;
    }

    void add(String call) {
        // A secret the game knows stays out of the trace as out of the log.
        String line = HostLog.redacted(call);
        lines.add(line);
        if (file == null) return;
        try {
            file.write(line);
            file.write('\n');
            file.flush();
        } catch (IOException e) {
            HostLog.line("host: trace file " + filePath + " failed, no more lines go there: " + e.getMessage());
            closeFile();
        }
    }

    int size() {
        return lines.size();
    }

    /** The line at index, or null outside the trace. */
    String line(int index) {
        return index >= 0 && index < lines.size() ? lines.get(index) : null;
    }

    /** Forgets the lines kept in memory; the file keeps them. */
    void clear() {
        lines.clear();
    }

    private void closeFile() {
        if (file == null) return;
        try {
            file.close();
        } catch (IOException e) {
            HostLog.line("host: closing the trace file failed: " + e.getMessage());
        }
        file = null;
    }
}
