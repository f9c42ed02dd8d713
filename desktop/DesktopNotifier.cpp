/*
 * Makes one blocking D-Bus call per notification and turns its outcome into a bool, logging and
 * freeing the GLib error when a step fails.
 */
#include "desktop/DesktopNotifier.h"

#include <gio/gio.h>

#include "engine/base/Log.h"

namespace {

// The call blocks the calling thread, so this caps how long it waits for a reply.
constexpr int kTimeoutMilliseconds = 2000;

}  // namespace

bool DesktopNotifier::notify(const std::string& summary, const std::string& body) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        engine::log("DesktopNotifier: no session bus, no notification (%s)", error ? error->message : "");
        if (error) g_error_free(error);
        return false;
    }
    // Both builders stay empty: no action buttons and no hints. g_variant_new consumes them
    // through their addresses and the call takes over the floating result, so none of the three is
    // freed here.
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // app name, replaces id, icon, summary, body, actions, hints, expiry (-1: the server's)
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify",
        g_variant_new("(susssasa{sv}i)", "Orbling", 0u, "", summary.c_str(), body.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kTimeoutMilliseconds, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        engine::log("DesktopNotifier: the notification service did not answer (%s)", error ? error->message : "");
        if (error) g_error_free(error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}
