/*
 * Asks the X server, over the connection Qt already holds, for the EDID property of each connected
 * RandR output on each screen. The function first makes sure that there is an X connection, that
 * RandR is present and that the property's atom exists, and returns an empty map if one is
 * missing. After that a failed reply skips just that screen or output. Each request waits for its
 * reply at once, so a call costs several round trips per output.
 */
#include "platform/DdcBus/XOutputEdids.h"

#include <QGuiApplication>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace nimbrel {

namespace {

// xcb allocates replies with malloc, so they must be released with free() and not with delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> own(T* p) {
    return Reply<T>(p, &std::free);
}

} // namespace

QMap<QString, QByteArray> xOutputEdids() {
    QMap<QString, QByteArray> result;
    auto* native =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The connection belongs to Qt and must not be disconnected here. The extension data and the
    // setup fetched from it below belong to the connection and are not freed either.
    xcb_connection_t* c = native ? native->connection() : nullptr;
    if (!c)
        return result;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (!ext || !ext->present)
        return result;
    const char atomName[] = "EDID";
    // The 1 means "only if it exists": where no client or driver has created the atom, the server
    // answers XCB_ATOM_NONE, and no output can have the property.
    auto atom = own(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(atomName), atomName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return result;
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (auto roots = xcb_setup_roots_iterator(setup); roots.rem; xcb_screen_next(&roots)) {
        auto res = own(xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, roots.data->root), nullptr));
        if (!res)
            continue;
        // This points into the reply held by `res`, so it is valid only as long as `res` lives.
        const xcb_randr_output_t* outputs =
            xcb_randr_get_screen_resources_current_outputs(res.get());
        const int count = xcb_randr_get_screen_resources_current_outputs_length(res.get());
        for (int i = 0; i < count; ++i) {
            auto info = own(xcb_randr_get_output_info_reply(
                c, xcb_randr_get_output_info(c, outputs[i], res->config_timestamp), nullptr));
            if (!info || info->connection != XCB_RANDR_CONNECTION_CONNECTED)
                continue;
            // The name in the reply has no terminating zero, so its length has to be passed along.
            const QString name = QString::fromUtf8(
                reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                xcb_randr_get_output_info_name_length(info.get()));
            // 32 K of 32-bit units is far more than any EDID.
            auto prop = own(xcb_randr_get_output_property_reply(
                c,
                xcb_randr_get_output_property(c, outputs[i], atom->atom, XCB_ATOM_ANY, 0, 8192, 0,
                                              0),
                nullptr));
            // Format 8 means the data is bytes; an output without the property answers format 0.
            // The request starts at offset 0 and its limit of 8192 counts 4-byte units, so at most
            // 32768 bytes come back.
            if (!prop || prop->format != 8)
                continue;
            const int length = xcb_randr_get_output_property_data_length(prop.get());
            // The bytes are copied, since `prop` frees its reply at the end of this round. If two
            // screens report the same output name, the later one wins.
            if (length > 0)
                result.insert(name, QByteArray(reinterpret_cast<const char*>(
                                                   xcb_randr_get_output_property_data(prop.get())),
                                               length));
        }
    }
    return result;
}

} // namespace nimbrel
