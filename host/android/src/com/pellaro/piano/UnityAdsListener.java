package com.pellaro.piano;

/** Tells the game that a placement has finished playing. */
public final class UnityAdsListener {
    private UnityAdsListener() {}

    public static native void onAdFinished(boolean rewarded, String placementId);
}
