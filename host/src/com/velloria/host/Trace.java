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
    private final List<Line> lines = new ArrayList<>();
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

    /** A call from the game. */
    void addCall(double t, String cls, String method, String signature, Object[] args) {
        add(new Line(t, cls, method, signature, redacted(args), false));
    }

    /** A callback to the game. */
    void addCallback(double t, String cls, String method, String signature, Object[] args) {
        add(new Line(t, cls, method, signature, redacted(args), true));
    }

    /**
     * One line, made into text when first read or written. The host's code runs interpreted while the game
     * launches, and making the text of its calls took longer than the calls themselves; a run without a trace
     * file seldom reads it.
     */
    private static final class Line {
        private final double t;
        private final String cls, method, signature;
        private final Object[] args;
        private final boolean callback;
        private String text;

        Line(double t, String cls, String method, String signature, Object[] args, boolean callback) {
            this.t = t;
            this.cls = cls;
            this.method = method;
            this.signature = signature;
            this.args = args;
            this.callback = callback;
        }

        String text() {
            if (text == null) {
                String line = "{\"t\": " + Json.number(t) + ", \"class\": " + Json.quote(cls) + ", \"method\": "
                        + Json.quote(method) + ", \"signature\": " + Json.quote(signature) + ", \"args\": "
                        + Json.array(args) + (callback ? ", \"dir\": \"callback\"}" : "}");
                // A secret the game knows stays out of the trace as out of the log.
                text = HostLog.redacted(line);
            }
            return text;
        }
    }

    /** Texts with the game's secrets redacted before they are quoted: quoting escapes a secret's quote marks. */
    private static Object[] redacted(Object[] args) {
        Object[] out = args.clone();
        for (int i = 0; i < out.length; i++)
            if (out[i] instanceof String s) out[i] = HostLog.redacted(s);
        return out;
    }

    private void add(Line line) {
        lines.add(line);
        if (file == null) return;
        try {
            file.write(line.text());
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
        return index >= 0 && index < lines.size() ? lines.get(index).text() : null;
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
