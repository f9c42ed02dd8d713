package android.app;

/** Stands in for the platform's activity class, which the plug-in's signatures name. */
public class Activity {
}
