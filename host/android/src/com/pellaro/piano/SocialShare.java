package com.pellaro.piano;

/** Opens the system share sheet with the game's share text. */
public final class SocialShare {
    private SocialShare() {}

    public static void share() {
        HostCalls.record("SocialShare.share()");
    }
}
