package com.pellaro.broken;

/** A host class without any of the methods the game looks up. */
public final class ConsentImp {
    private ConsentImp() {}

    public static void updateConsentStatus(int unexpected) {}
}
