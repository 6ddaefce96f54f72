package com.velloria.game;

import velloria.test.JniTarget;

// The host activity's page opener as the engine's JNI tests see it: each
// address is handed to the recording target.
public final class VelloriaActivity {
    private VelloriaActivity() {}

    public static void openURL(String address) { JniTarget.record(address); }
}
