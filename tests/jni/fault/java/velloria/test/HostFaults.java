package velloria.test;

import java.util.HashMap;
import java.util.Map;

// Decides how the faulty host classes answer: normally, by throwing an
// exception or an error, or with null for a text. The fault hits one named
// method (or every method for "*"); the others answer normally.
public final class HostFaults {
    private static String mode = "answer";
    private static String target = "*";
    private static final Map<String, Integer> calls = new HashMap<>();

    private HostFaults() {}

    public static void arm(String newMode, String method) {
        mode = newMode;
        target = method;
    }

    public static void reset() {
        arm("answer", "*");
        calls.clear();
    }

    public static int calls(String method) {
        return calls.getOrDefault(method, 0);
    }

    private static String modeFor(String method) {
        calls.merge(method, 1, Integer::sum);
        return target.equals("*") || target.equals(method) ? mode : "answer";
    }

    private static void raise(String method, String m) {
        if (m.equals("throw")) throw new IllegalStateException("host fault in " + method);
        if (m.equals("error")) throw new AssertionError("host error in " + method);
    }

    public static void act(String method) {
        raise(method, modeFor(method));
    }

    public static boolean flag(String method) {
        raise(method, modeFor(method));
        return true;
    }

    public static int number(String method, int answer) {
        raise(method, modeFor(method));
        return answer;
    }

    public static String text(String method, String answer) {
        String m = modeFor(method);
        raise(method, m);
        return m.equals("null") ? null : answer;
    }
}
