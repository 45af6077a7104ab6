package com.pellaro.broken;

/** Methods of the right names with the wrong signatures, or that throw. */
public final class UnityAdsImp {
    private UnityAdsImp() {}

    public void initialize(String gameId) {}  // not static

    public static int isReady(String placementId) {  // returns int, not boolean
        return 1;
    }

    public static void showAds(String placementId) {
        throw new IllegalStateException("no ad network");
    }
}
