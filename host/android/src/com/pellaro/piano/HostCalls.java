package com.pellaro.piano;

import java.util.ArrayList;
import java.util.List;

/**
 * The calls the game made into the host classes, in order, as "Class.method(argument)". The
 * host classes here stand in for the phone's services: they record what they are asked and let
 * the caller answer through the native methods.
 */
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    private HostCalls() {}

    static synchronized void record(String call) {
        calls.add(call);
    }

    /** Every call recorded since the last take, joined by ";". */
    public static synchronized String take() {
        String joined = String.join(";", calls);
        calls.clear();
        return joined;
    }
}
