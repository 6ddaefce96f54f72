package velloria.test;

// Static methods the engine's JNI tests call; they remember what reached them.
public final class JniTarget {
    private static int calls;
    private static String last;

    private JniTarget() {}

    public static void reset() {
        calls = 0;
        last = null;
    }

    public static int calls() { return calls; }
    public static String last() { return last; }

    public static void record(String text) {
        calls++;
        last = text;
    }

    public static void tick() { calls++; }

    public static int add(int a, int b) { return a + b; }
    public static boolean not(boolean b) { return !b; }
    public static long twice(long v) { return 2 * v; }
    public static float half(float f) { return f / 2; }
    public static String echo(String s) { return s; }
    public static String describe(String s, int n, boolean flag, long big, float f) {
        return s + "|" + n + "|" + flag + "|" + big + "|" + f;
    }
    public static boolean isNull(String s) { return s == null; }
    public static String nothing() { return null; }
    public static int codePoints(String s) { return s.codePointCount(0, s.length()); }
    public static int units(String s) { return s.length(); }
    public static String sample() { return "\u00dc\u65e5\ud83d\udc57"; }

    public static void fail(String message) { throw new IllegalStateException(message); }
    public static int failInt() { throw new UnsupportedOperationException("no int"); }
    public static String failString() { throw new IllegalArgumentException("no text"); }

    public static String threadName() { return Thread.currentThread().getName(); }
    public static boolean threadExists(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name)) return true;
        return false;
    }
}
