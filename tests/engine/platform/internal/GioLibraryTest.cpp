/*
 * Builds one GVariant through functions with variable arguments, prints it and takes it apart
 * again, so that a value lost or shifted on the way shows up. It first makes sure that these calls
 * land in the program's own definitions, without which the rest would prove nothing about them.
 */
#include "engine/platform/internal/GioLibrary.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

// The functions that take a format and its values are the program's own, handing the values on to GLib;
// values of every width and a builder's contents have to arrive as they were given.
TEST(GioLibrary, FormattedValuesReachGLibAsGiven) {
    struct Function {
        const char* name;
        void* programs;
    };
    const Function own[] = {
        {"g_variant_new", reinterpret_cast<void*>(&g_variant_new)},
        {"g_variant_get", reinterpret_cast<void*>(&g_variant_get)},
        {"g_variant_builder_add", reinterpret_cast<void*>(&g_variant_builder_add)},
    };
    for (const Function& f : own) {
        ASSERT_NE(f.programs, engine::detail::GioLibrary().Find(f.name))
            << f.name << " is GLib's, not the program's";
    }

    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // The new values are floating references that the builder takes over, so they are not released
    // here.
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string("org.floppyhoops.FloppyHoops"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(2));
    // Building the tuple uses up the builder, so it needs no clearing. The sunk reference is owned
    // here and given back at the end. The number -5000000000 does not fit in 32 bits, so it shows
    // a value cut short.
    GVariant* notify = g_variant_ref_sink(g_variant_new("(susa{sv}xdi)", "Floppy Hoops", 7u, "Come back",
                                                        &hints, G_GINT64_CONSTANT(-5000000000), 0.25, -1));

    gchar* printed = g_variant_print(notify, FALSE);
    EXPECT_EQ(std::string(printed),
              "('Floppy Hoops', 7, 'Come back', {'desktop-entry': <'org.floppyhoops.FloppyHoops'>, "
              "'urgency': <byte 0x02>}, -5000000000, 0.25, -1)");
    g_free(printed);

    const gchar* app = nullptr;
    guint32 id = 0;
    gint64 large = 0;
    gdouble share = 0.0;
    gint32 timeout = 0;
    // The & lends a pointer into the tuple instead of a copy, so app is not freed and must be read
    // before the unref. The two nulls skip the text and the hints.
    g_variant_get(notify, "(&su&s@a{sv}xdi)", &app, &id, nullptr, nullptr, &large, &share, &timeout);
    EXPECT_STREQ(app, "Floppy Hoops");
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(large, G_GINT64_CONSTANT(-5000000000));
    EXPECT_EQ(share, 0.25);
    EXPECT_EQ(timeout, -1);
    g_variant_unref(notify);
}
