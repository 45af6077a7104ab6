package com.pellaro.broken;

/** A share that fails inside the host. */
public final class SocialShare {
    private SocialShare() {}

    public static void share() {
        throw new RuntimeException("share sheet unavailable");
    }
}
