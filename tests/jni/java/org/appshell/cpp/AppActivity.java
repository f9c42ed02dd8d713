package org.appshell.cpp;

import android.app.Activity;
import java.util.ArrayList;
import java.util.List;

/** The host activity as the library sees it; it records everything the library sends. */
public class AppActivity extends Activity {
    public static final AppActivity instance = new AppActivity();
    public static int activityRequests = 0;
    public final List<String> received = new ArrayList<>();

    public static AppActivity GetActivityObj() {
        ++activityRequests;
        return instance;
    }

    public void SendMessageToJava(int id, String text) {
        received.add(id + " " + text);
    }

    public void OnEvent(String eventId, int value) {
        received.add("OnEvent " + eventId + " " + value);
    }

    public void OnRecordEvent(String eventId, int value) {
        received.add("OnRecordEvent " + eventId + " " + value);
    }

    public void OnGuanKaEvent(String event, String missionId, String cause) {
        received.add("OnGuanKaEvent " + event + " " + missionId + " " + cause);
    }

    public native void nativeSendMessageToCPP(int type, String text);

    public native int GetNativeEnergyRemainingTime();
}
