// Plain C++ with GIO only: GLib's headers and Qt's keywords do not mix in one file.
#include "platform/UserPresence/ReduceMotion.h"

#include <gio/gio.h>

#include <dlfcn.h>

namespace nimbrel {
namespace {

// GIO is opened when the setting is first read, not linked: the island starts without loading
// it and GObject (a few milliseconds of every launch), and the one reader of the setting is a
// view the user opens later.
struct Gio {
    decltype(&g_settings_schema_source_get_default) sourceGetDefault = nullptr;
    decltype(&g_settings_schema_source_lookup) sourceLookup = nullptr;
    decltype(&g_settings_schema_has_key) schemaHasKey = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;
    decltype(&g_settings_new_full) settingsNewFull = nullptr;
    decltype(&g_settings_get_boolean) settingsGetBoolean = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;

    bool complete() const {
        return sourceGetDefault && sourceLookup && schemaHasKey && schemaUnref && settingsNewFull &&
               settingsGetBoolean && objectUnref;
    }
};

template <typename F> void bind(void* library, F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
}

// Kept open for the process's life, as GLib's types may not be unloaded.
const Gio* gio() {
    static const Gio* const loaded = []() -> const Gio* {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Gio api;
        bind(library, api.sourceGetDefault, "g_settings_schema_source_get_default");
        bind(library, api.sourceLookup, "g_settings_schema_source_lookup");
        bind(library, api.schemaHasKey, "g_settings_schema_has_key");
        bind(library, api.schemaUnref, "g_settings_schema_unref");
        bind(library, api.settingsNewFull, "g_settings_new_full");
        bind(library, api.settingsGetBoolean, "g_settings_get_boolean");
        bind(library, api.objectUnref, "g_object_unref");
        return api.complete() ? &api : nullptr;
    }();
    return loaded;
}

} // namespace

bool systemReducesMotion() {
    const Gio* api = gio();
    if (!api)
        return false;
    GSettingsSchemaSource* source = api->sourceGetDefault();
    if (!source)
        return false;
    GSettingsSchema* schema = api->sourceLookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema)
        return false;
    bool reduce = false;
    if (api->schemaHasKey(schema, "enable-animations")) {
        GSettings* settings = api->settingsNewFull(schema, nullptr, nullptr);
        reduce = !api->settingsGetBoolean(settings, "enable-animations");
        api->objectUnref(settings);
    }
    api->schemaUnref(schema);
    return reduce;
}

} // namespace nimbrel
