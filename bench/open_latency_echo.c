/* A bare D-Bus service with one method that answers at once: the floor for a round trip through the
 * bus that the application's open is compared with. Owns the name given as its argument. */
#include <gio/gio.h>

static const gchar introspection[] =
    "<node><interface name='com.pelk.Echo'><method name='Echo'>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/></method></interface></node>";

static void on_call(GDBusConnection *connection, const gchar *sender, const gchar *path, const gchar *interface,
                    const gchar *method, GVariant *parameters, GDBusMethodInvocation *invocation,
                    gpointer data) {
    (void)connection, (void)sender, (void)path, (void)interface, (void)method, (void)parameters, (void)data;
    g_dbus_method_invocation_return_value(invocation, NULL);
}

static const GDBusInterfaceVTable vtable = {on_call, NULL, NULL, {0}};

static void on_bus(GDBusConnection *connection, const gchar *name, gpointer data) {
    (void)name;
    GDBusNodeInfo *info = g_dbus_node_info_new_for_xml(introspection, NULL);
    g_dbus_connection_register_object(connection, "/com/pelk/Echo", info->interfaces[0], &vtable, data, NULL,
                                      NULL);
    g_dbus_node_info_unref(info);
}

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    g_bus_own_name(G_BUS_TYPE_SESSION, argv[1], G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, NULL, NULL, NULL, NULL);
    g_main_loop_run(g_main_loop_new(NULL, FALSE));
    return 0;
}
