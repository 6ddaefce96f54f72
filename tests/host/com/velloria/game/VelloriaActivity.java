package com.velloria.game;

import velloria.test.HostRecord;

// The host activity's page opener, recording each call.
public final class VelloriaActivity {
    private VelloriaActivity() {}

    public static void openURL(String address) { HostRecord.record("openURL", address); }
}
