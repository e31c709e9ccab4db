/*
 * Defines, under their own names, the GLib, GObject and GIO functions the engine calls, as calls
 * into the library held by GioLibrary(). Functions with fixed parameters need one FORWARD row
 * each. The three variadic ones are written by hand, because C++ cannot pass a "..." on to another
 * function: they collect the values in a va_list and call the variant of the function that accepts
 * one.
 */
#include "engine/platform/internal/GioLibrary.h"

#include <gio/gio.h>

#include <cstdarg>

namespace engine::detail {

OnDemandLibrary& GioLibrary() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation. One file name is enough for all three libraries, since libgio depends on the
    // other two.
    static OnDemandLibrary library("libgio-2.0.so.0");
    return library;
}

} // namespace engine::detail

// A line per function: what it returns, its name, the arguments handed on, its parameters as declared.
#define FORWARD(returns, name, arguments, ...)                                                               \
    ENGINE_ON_DEMAND_FUNCTION(engine::detail::GioLibrary(), returns, name, arguments, __VA_ARGS__)

// Memory, errors, objects.
FORWARD(void, g_free, (mem), gpointer mem)
FORWARD(void, g_clear_error, (err), GError** err)
FORWARD(void, g_object_unref, (object), gpointer object)

// D-Bus.
FORWARD(gchar*, g_dbus_address_get_for_bus_sync, (bus_type, cancellable, error), GBusType bus_type,
        GCancellable* cancellable, GError** error)
FORWARD(GDBusConnection*, g_dbus_connection_new_for_address_sync,
        (address, flags, observer, cancellable, error), const gchar* address, GDBusConnectionFlags flags,
        GDBusAuthObserver* observer, GCancellable* cancellable, GError** error)
FORWARD(GVariant*, g_dbus_connection_call_sync,
        (connection, bus_name, object_path, interface_name, method_name, parameters, reply_type, flags,
         timeout_msec, cancellable, error),
        GDBusConnection* connection, const gchar* bus_name, const gchar* object_path,
        const gchar* interface_name, const gchar* method_name, GVariant* parameters,
        const GVariantType* reply_type, GDBusCallFlags flags, gint timeout_msec, GCancellable* cancellable,
        GError** error)
FORWARD(gboolean, g_dbus_connection_close_sync, (connection, cancellable, error), GDBusConnection* connection,
        GCancellable* cancellable, GError** error)

// Variants.
FORWARD(const GVariantType*, g_variant_type_checked_, (type_string), const gchar* type_string)
FORWARD(void, g_variant_builder_init, (builder, type), GVariantBuilder* builder, const GVariantType* type)
FORWARD(GVariant*, g_variant_new_string, (string), const gchar* string)
FORWARD(void, g_variant_unref, (value), GVariant* value)

#undef FORWARD

// The functions taking a format and its values hand the values on as a va_list to the forms made for it,
// as GLib's own do.

ENGINE_ON_DEMAND_LOCAL(g_variant_new);
extern "C" GVariant* g_variant_new(const gchar* format_string, ...) {
    // Looked up on the first call and kept for later ones. decltype takes the signature from
    // GLib's header, so the call below is checked against it.
    static auto* const newVa =
        engine::detail::GioLibrary().Require<decltype(g_variant_new_va)>("g_variant_new_va");
    va_list values;
    va_start(values, format_string);
    // The null stands for the end pointer; without one, GLib expects the format to be a single
    // complete type with nothing after it. The result carries a floating reference, as from GLib's
    // own g_variant_new.
    GVariant* made = newVa(format_string, nullptr, &values);
    va_end(values);
    return made;
}

ENGINE_ON_DEMAND_LOCAL(g_variant_get);
extern "C" void g_variant_get(GVariant* value, const gchar* format_string, ...) {
    static auto* const getVa =
        engine::detail::GioLibrary().Require<decltype(g_variant_get_va)>("g_variant_get_va");
    va_list values;
    va_start(values, format_string);
    getVa(value, format_string, nullptr, &values);
    // va_end must run in the function that called va_start, so it cannot be left to GLib.
    va_end(values);
}

ENGINE_ON_DEMAND_LOCAL(g_variant_builder_add);
extern "C" void g_variant_builder_add(GVariantBuilder* builder, const gchar* format_string, ...) {
    static auto* const newVa =
        engine::detail::GioLibrary().Require<decltype(g_variant_new_va)>("g_variant_new_va");
    static auto* const addValue = engine::detail::GioLibrary().Require<decltype(g_variant_builder_add_value)>(
        "g_variant_builder_add_value");
    va_list values;
    va_start(values, format_string);
    // The new variant's floating reference is taken over by the builder, so nothing is left to
    // unref here.
    addValue(builder, newVa(format_string, nullptr, &values));
    va_end(values);
}
