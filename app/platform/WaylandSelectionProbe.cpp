/*
 * Keeps this process's own view of the Wayland clipboard on a private event queue. create binds a
 * data device manager and a data device for Qt's display and seat through a proxy wrapper tied to
 * that queue, with a roundtrip after each step. Listener callbacks share the State: offer events
 * gather MIME types per offer, and a selection event swaps the current offer, copies its types and
 * adds one to the announcement count. sync dispatches only the private queue and returns that
 * count, so a caller compares it before and after a write.
 */
#include "app/platform/WaylandSelectionProbe.h"

#include <qpa/qplatformnativeinterface.h>
#include <QByteArray>
#include <QGuiApplication>

#include <wayland-client.h>

#include <cstring>
#include <map>

namespace pelk {

// Fields stay null until create reaches them; the destructor tears down only what exists, later
// objects before the ones they came from.
struct WaylandSelectionProbe::State {
    wl_display* display = nullptr;
    wl_seat* seat = nullptr;
    wl_event_queue* queue = nullptr;
    wl_display* wrapper = nullptr;
    wl_registry* registry = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_data_device* device = nullptr;
    std::map<wl_data_offer*, std::vector<std::string>> offers;
    wl_data_offer* selection = nullptr;
    wl_data_offer* dragged = nullptr;
    // Cleared selections count too; callers use only whether it grew.
    std::uint64_t announced = 0;
    std::vector<std::string> types;

    // Nulls the caller's pointer, so forgetting the same slot twice does nothing.
    void forget(wl_data_offer*& offer) {
        if (!offer) return;
        offers.erase(offer);
        wl_data_offer_destroy(offer);
        offer = nullptr;
    }

    ~State() {
        forget(selection);
        forget(dragged);
        // Offers announced but never made the selection or the drag are still held here and
        // destroyed as well.
        for (auto& [offer, offered] : offers) wl_data_offer_destroy(offer);
        if (device && wl_data_device_get_version(device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
            wl_data_device_release(device);
        } else if (device) {
            wl_data_device_destroy(device);
        }
        if (manager) wl_data_device_manager_destroy(manager);
        if (registry) wl_registry_destroy(registry);
        if (wrapper) wl_proxy_wrapper_destroy(wrapper);
        if (queue) wl_event_queue_destroy(queue);
    }
};

namespace {

using State = WaylandSelectionProbe::State;

void offerType(void* data, wl_data_offer* offer, const char* type) {
    auto* state = static_cast<State*>(data);
    state->offers[offer].emplace_back(type);
}
void offerActions(void*, wl_data_offer*, uint32_t) {}
void offerAction(void*, wl_data_offer*, uint32_t) {}
const wl_data_offer_listener offerListener = {offerType, offerActions, offerAction};

void deviceOffer(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* state = static_cast<State*>(data);
    // Registers the offer with an empty type list, so a selection whose offer carries no types
    // still finds an entry.
    state->offers[offer];
    wl_data_offer_add_listener(offer, &offerListener, state);
}
// Drags over this process's windows bring offers too; they only need to be let go.
void deviceEnter(void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                 wl_data_offer* offer) {
    auto* state = static_cast<State*>(data);
    state->forget(state->dragged);
    state->dragged = offer;
}
void deviceLeave(void* data, wl_data_device*) {
    auto* state = static_cast<State*>(data);
    state->forget(state->dragged);
}
void deviceMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void deviceDrop(void* data, wl_data_device*) {
    auto* state = static_cast<State*>(data);
    state->forget(state->dragged);
}
void deviceSelection(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* state = static_cast<State*>(data);
    // The previous selection offer is destroyed as soon as another is announced; a null offer
    // means the clipboard was cleared, and types becomes empty.
    state->forget(state->selection);
    state->selection = offer;
    state->types = offer ? state->offers[offer] : std::vector<std::string>{};
    ++state->announced;
}
const wl_data_device_listener deviceListener = {deviceOffer,  deviceEnter, deviceLeave,
                                                deviceMotion, deviceDrop,  deviceSelection};

void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t version) {
    auto* state = static_cast<State*>(data);
    // Only the first data device manager global is bound; later ones and other interfaces are
    // ignored.
    if (state->manager || std::strcmp(interface, wl_data_device_manager_interface.name) != 0) return;
    state->manager = static_cast<wl_data_device_manager*>(
        wl_registry_bind(registry, name, &wl_data_device_manager_interface, version < 3 ? version : 3));
}
void registryGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {registryGlobal, registryGlobalRemove};

}  // namespace

std::unique_ptr<WaylandSelectionProbe> WaylandSelectionProbe::create() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native) return nullptr;
    auto state = std::make_unique<State>();
    state->display =
        static_cast<wl_display*>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
    state->seat = static_cast<wl_seat*>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_seat")));
    // Returning here destroys State, whose destructor copes with the fields that are still null.
    if (!state->display || !state->seat) return nullptr;

    // Everything of the probe lives on its own queue; Qt's queue never sees these objects.
    state->queue = wl_display_create_queue(state->display);
    // Objects created through the wrapper deliver their events to the private queue, while the
    // display itself stays on Qt's default queue.
    state->wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(state->display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(state->wrapper), state->queue);
    state->registry = wl_display_get_registry(state->wrapper);
    wl_registry_add_listener(state->registry, &registryListener, state.get());
    // This roundtrip delivers the registry globals, so a missing manager afterwards means the
    // compositor offers no clipboard.
    if (wl_display_roundtrip_queue(state->display, state->queue) < 0 || !state->manager) return nullptr;

    // The device comes from the probe's manager, so its events go to the probe's queue as well.
    state->device = wl_data_device_manager_get_data_device(state->manager, state->seat);
    wl_data_device_add_listener(state->device, &deviceListener, state.get());
    if (wl_display_roundtrip_queue(state->display, state->queue) < 0) return nullptr;
    return std::unique_ptr<WaylandSelectionProbe>(new WaylandSelectionProbe(std::move(state)));
}

WaylandSelectionProbe::WaylandSelectionProbe(std::unique_ptr<State> state) : state_(std::move(state)) {}

WaylandSelectionProbe::~WaylandSelectionProbe() {
    // Once the application is going away Qt may already have closed the connection; the objects then
    // go with the process.
    if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown()) {
        // Releasing without deleting skips every Wayland destroy call on a connection that may
        // already be closed.
        [[maybe_unused]] State* leaked = state_.release();
    }
}

std::uint64_t WaylandSelectionProbe::sync() {
    // The roundtrip's result is ignored; if it fails the count stays as it was, which callers read
    // as no new announcement.
    wl_display_roundtrip_queue(state_->display, state_->queue);
    return state_->announced;
}

const std::vector<std::string>& WaylandSelectionProbe::types() const {
    return state_->types;
}

}  // namespace pelk
