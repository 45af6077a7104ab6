package com.pellaro.piano;

import java.util.HashSet;
import java.util.Set;

/** The rewarded-video network, reached by placement id. */
public final class UnityAdsImp {
    private static final Set<String> ready = new HashSet<>();

    private UnityAdsImp() {}

    public static void initialize(String gameId) {
        HostCalls.record("UnityAdsImp.initialize(" + gameId + ")");
    }

    public static boolean isReady(String placementId) {
        HostCalls.record("UnityAdsImp.isReady(" + placementId + ")");
        synchronized (ready) {
            return ready.contains(placementId);
        }
    }

    /** Plays the placement; its end is reported through UnityAdsListener.onAdFinished. */
    public static void showAds(String placementId) {
        HostCalls.record("UnityAdsImp.showAds(" + placementId + ")");
    }

    /** Marks a placement as loaded (or not). */
    public static void setReady(String placementId, boolean isReady) {
        synchronized (ready) {
            if (isReady) {
                ready.add(placementId);
            } else {
                ready.remove(placementId);
            }
        }
    }
}
