package com.pellaro.piano;

/**
 * The advertising-consent service. The game asks for the consent status and for the consent
 * form; the answers come back through the native methods, on a thread of the host.
 */
public final class ConsentImp {
    private ConsentImp() {}

    public static void updateConsentStatus() {
        HostCalls.record("ConsentImp.updateConsentStatus()");
    }

    public static void showConsentForm() {
        HostCalls.record("ConsentImp.showConsentForm()");
    }

    /** The status query's answer: is the player in the European Economic Area. */
    public static native void nativeSetEeaUser(boolean eea);

    /** The form closed with a choice. */
    public static native void nativeSetConsentStatus(boolean personalized);

    public static native void nativeOnConsentFormError();

    public static native void nativeOnFailedToUpdateConsentInfo();
}
