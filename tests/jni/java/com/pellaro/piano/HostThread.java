package com.pellaro.piano;

/**
 * Calls a native method of the host classes from a new Java thread, as the phone's services do,
 * and waits for that thread. Each method returns null, or what the thread threw.
 */
public final class HostThread {
    private interface Call {
        void run();
    }

    private HostThread() {}

    private static String onNewThread(Call call) throws InterruptedException {
        final String[] thrown = new String[1];
        Thread t = new Thread(() -> {
            try {
                call.run();
            } catch (Throwable e) {
                thrown[0] = e.toString();
            }
        }, "host-thread");
        t.start();
        t.join();
        return thrown[0];
    }

    public static String setEeaUser(boolean eea) throws InterruptedException {
        return onNewThread(() -> ConsentImp.nativeSetEeaUser(eea));
    }

    public static String setConsentStatus(boolean personalized) throws InterruptedException {
        return onNewThread(() -> ConsentImp.nativeSetConsentStatus(personalized));
    }

    public static String consentFormError() throws InterruptedException {
        return onNewThread(ConsentImp::nativeOnConsentFormError);
    }

    public static String failedToUpdateConsentInfo() throws InterruptedException {
        return onNewThread(ConsentImp::nativeOnFailedToUpdateConsentInfo);
    }

    public static String adFinished(boolean rewarded, String placementId) throws InterruptedException {
        return onNewThread(() -> UnityAdsListener.onAdFinished(rewarded, placementId));
    }
}
