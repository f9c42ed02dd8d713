package org.appshell.cpp;

import com.tovra.normalplugin.NormalPlugIn;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the game's JNI library into this JVM, plays the host's part and checks what the library
 * sent back. Arguments: the JNI library, the probe library, a writable directory, and "no-plug-in"
 * when the plug-in class is left off the class path (the library must then fall back cleanly).
 * The probe library reaches into the game for what only the game's screens would do (a sale's
 * achievement report, a tap on a crystal pack, the notice switch, an energy period).
 */
public class HostCheck {
    static native void initManagers(String writableDir);
    static native void reportClick();
    static native void payFirstPack();
    static native void setNotice(boolean on);
    static native void startEnergy(int seconds);
    static native int coins();
    static native String language();
    static native boolean signedIn();
    static native void statistics();
    static native void finishManagers();
    static native String channel();
    static native int simServiceType();
    static native void sendMalformedText();

    static final List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    static void expectReceived(AppActivity host, List<String> expected, String what) {
        check(host.received.equals(expected), what + ": expected " + expected + " but got " + host.received);
        host.received.clear();
    }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
        AppActivity host = AppActivity.instance;

        initManagers(args[2]);
        check(AppActivity.activityRequests == 1, "GetActivityObj asked once, got " + AppActivity.activityRequests);
        if (args.length > 3 && args[3].equals("no-plug-in")) {
            checkWithoutPlugIn(host);
        } else {
            checkWithPlugIn(host);
        }
        finishManagers();
        if (!failures.isEmpty()) {
            for (String failure : failures) System.err.println("FAILED: " + failure);
            System.exit(1);
        }
        System.out.println("host check passed");
    }

    static void checkWithoutPlugIn(AppActivity host) {
        check("null".equals(channel()), "channel without the plug-in, got " + channel());
        check(simServiceType() == 4, "service type without the plug-in, got " + simServiceType());
        payFirstPack();
        expectReceived(host, List.of(), "no purchase request without a channel");
        host.nativeSendMessageToCPP(17, "MF100");
        expectReceived(host, List.of("30 "), "messages still flow after the failed look-ups");
    }

    static void checkWithPlugIn(AppActivity host) {
        check(NormalPlugIn.calls.contains("GetMetaData ChannelID"), "channel asked: " + NormalPlugIn.calls);
        check(NormalPlugIn.lastActivity == host, "the plug-in gets the activity");
        check("GooglePlay".equals(channel()), "channel, got " + channel());
        check(simServiceType() == 2, "service type, got " + simServiceType());

        host.nativeSendMessageToCPP(13, "2");
        check("2".equals(language()), "language 2, got " + language());
        String wide = "\u4e2d\u6587 \ud83d\ude00";
        host.nativeSendMessageToCPP(13, wide);
        check(wide.equals(language()), "non-ASCII language text survives the round trip, got " + language());
        host.nativeSendMessageToCPP(13, "2");

        host.nativeSendMessageToCPP(12, "250");
        check(coins() == 250, "250 coins added, have " + coins());
        host.nativeSendMessageToCPP(12, "ten");
        check(coins() == 250, "a non-numeric amount adds nothing, have " + coins());

        reportClick();
        expectReceived(host, List.of(), "no achievement while signed out");
        host.nativeSendMessageToCPP(7, "");
        check(signedIn(), "signed in after 7");
        reportClick();
        expectReceived(host, List.of("13 {\"id\":\"click\",\"inc\":false,\"value\":1}"), "click achievement");

        host.nativeSendMessageToCPP(17, "mf1008");
        expectReceived(host, List.of(), "a valid gift code is not refused");
        host.nativeSendMessageToCPP(17, "MF1002");
        expectReceived(host, List.of("30 "), "a code failing the validity test");
        host.nativeSendMessageToCPP(17, "MF100");
        expectReceived(host, List.of("30 "), "a five-character code");

        host.nativeSendMessageToCPP(9, "");
        host.nativeSendMessageToCPP(8, "");
        check(!signedIn(), "signed out after 8");

        payFirstPack();
        expectReceived(host, List.of(
            "0 {\"ItemID\":0,\"ItemName\":\"String_10\",\"PayID\":\"com.fennwick.orbling.gem1\",\"Price\":0.99}"),
            "purchase request");

        sendMalformedText();
        expectReceived(host, List.of("23 a\ufffdb\ufffdc\ud83d\ude00\ufffd\ufffd"), "malformed UTF-8 is replaced");

        statistics();
        expectReceived(host, List.of("OnEvent open 1", "OnRecordEvent record 2", "OnGuanKaEvent start m1 none"),
            "statistics events");

        startEnergy(600);
        setNotice(true);
        int left = host.GetNativeEnergyRemainingTime();
        check(left > 590 && left <= 600, "remaining energy with the notice on, got " + left);
        setNotice(false);
        check(host.GetNativeEnergyRemainingTime() == 0, "no energy notice when switched off");
    }
}
