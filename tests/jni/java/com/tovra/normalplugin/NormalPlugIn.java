package com.tovra.normalplugin;

import android.app.Activity;
import java.util.ArrayList;
import java.util.List;

/** The host plug-in as the library sees it: package meta-data and the network service type. */
public class NormalPlugIn {
    public static final List<String> calls = new ArrayList<>();
    public static Activity lastActivity;

    public static String GetMetaData(Activity activity, String key) {
        lastActivity = activity;
        calls.add("GetMetaData " + key);
        return "ChannelID".equals(key) ? "GooglePlay" : null;
    }

    public static int GetCN_SimServiceType(Activity activity) {
        lastActivity = activity;
        calls.add("GetCN_SimServiceType");
        return 2;
    }
}
