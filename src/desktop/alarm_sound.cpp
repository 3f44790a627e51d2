#include "desktop/alarm_sound.h"

#include "desktop/application_id.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <canberra.h>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <type_traits>
#include <thread>

namespace AlarmSound {

namespace {

// libcanberra and the libraries it brings (the sound decoders among them) are loaded at the
// first bell, on the player's thread, not at every start of the program: most runs never ring.
struct Canberra {
    decltype(&ca_context_create) context_create = nullptr;
    decltype(&ca_context_change_props) context_change_props = nullptr;
    decltype(&ca_context_open) context_open = nullptr;
    decltype(&ca_context_destroy) context_destroy = nullptr;
    decltype(&ca_context_play_full) context_play_full = nullptr;
    decltype(&ca_proplist_create) proplist_create = nullptr;
    decltype(&ca_proplist_sets) proplist_sets = nullptr;
    decltype(&ca_proplist_destroy) proplist_destroy = nullptr;
};

// Nothing when the library cannot be loaded: the X bell then rings instead.
const Canberra* canberra() {
    static const std::optional<Canberra> loaded = []() -> std::optional<Canberra> {
        void* library = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        Canberra c;
        const auto find = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                ::dlsym(library, name));
            return function != nullptr;
        };
        if (find(c.context_create, "ca_context_create") &&
            find(c.context_change_props, "ca_context_change_props") &&
            find(c.context_open, "ca_context_open") &&
            find(c.context_destroy, "ca_context_destroy") &&
            find(c.context_play_full, "ca_context_play_full") &&
            find(c.proplist_create, "ca_proplist_create") &&
            find(c.proplist_sets, "ca_proplist_sets") &&
            find(c.proplist_destroy, "ca_proplist_destroy"))
            return c; // the library stays loaded for the program's life
        ::dlclose(library);
        return std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

// A burst of refused clicks must not keep the bell going long after the clicks: bells beyond
// this many waiting are dropped. The alarm's three always fit.
constexpr std::size_t maxWaiting = 8;
// A bell lasts a fraction of a second; a server that has not reported its end by then has
// hung, and the bells after it must not wait on it.
constexpr auto finishTimeout = std::chrono::seconds(5);

// One thread owns the libcanberra context and plays the queued bells in turn: waiting for a
// bell's end is what keeps them apart, and it must never hold up the windows.
class Player {
public:
    ~Player() { stop(); }

    void ring(std::function<void()> fallback);
    bool waitUntilDone(int timeoutMs);
    void stop();

private:
    void run();
    bool playOne(ca_context*& context);
    static ca_context* openContext();
    // Called by libcanberra on a thread of its own; it may only signal.
    static void finished(ca_context*, uint32_t id, int errorCode, void* userdata);

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> waiting;
    bool playing = false;
    bool stopping = false;
    std::map<uint32_t, int> finishedPlays; // play id → libcanberra's error code
    uint32_t lastId = 0;
    std::thread thread;
};

Player& player() {
    static Player instance;
    return instance;
}

void stopPlayer() {
    player().stop();
}

void Player::ring(std::function<void()> fallback) {
    {
        std::lock_guard lock(mutex);
        if (!thread.joinable()) {
            stopping = false;
            thread = std::thread(&Player::run, this);
            // Stopped while the application still exists, so a fallback never outlives it.
            qAddPostRoutine(stopPlayer);
        }
        if (waiting.size() < maxWaiting)
            waiting.push_back(std::move(fallback));
    }
    changed.notify_all();
}

bool Player::waitUntilDone(int timeoutMs) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return waiting.empty() && !playing; });
}

void Player::stop() {
    {
        std::lock_guard lock(mutex);
        if (!thread.joinable())
            return;
        stopping = true;
        waiting.clear();
    }
    changed.notify_all();
    thread.join();
}

void Player::run() {
    ca_context* context = nullptr;
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping)
            break;
        std::function<void()> fallback = std::move(waiting.front());
        waiting.pop_front();
        playing = true;
        lock.unlock();
        // libcanberra calls back from its own threads, so it is never called with the lock held.
        if (!playOne(context)) {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, std::move(fallback), Qt::QueuedConnection);
        }
        lock.lock();
        playing = false;
        changed.notify_all();
    }
    playing = false;
    lock.unlock();
    changed.notify_all();
    if (context)
        canberra()->context_destroy(context);
}

ca_context* Player::openContext() {
    const Canberra* ca = canberra();
    ca_context* context = nullptr;
    if (!ca || ca->context_create(&context) < 0)
        return nullptr;
    ca->context_change_props(context, CA_PROP_APPLICATION_NAME, "Vek Rovuzu",
                            CA_PROP_APPLICATION_ID, DesktopIdentity::applicationId,
                            CA_PROP_APPLICATION_ICON_NAME, DesktopIdentity::applicationId,
                            nullptr);
    if (ca->context_open(context) < 0) {
        ca->context_destroy(context);
        return nullptr;
    }
    return context;
}

// True when the bell was heard (or cut short because the application is ending).
bool Player::playOne(ca_context*& context) {
    // Opened at each bell until it works: a sound server may start after the program does.
    if (!context)
        context = openContext();
    if (!context)
        return false;

    uint32_t id;
    {
        std::lock_guard lock(mutex);
        id = ++lastId;
    }
    const Canberra* ca = canberra(); // loaded: the context was opened with it
    ca_proplist* properties = nullptr;
    if (ca->proplist_create(&properties) < 0)
        return false;
    ca->proplist_sets(properties, CA_PROP_EVENT_ID, "bell");
    ca->proplist_sets(properties, CA_PROP_EVENT_DESCRIPTION, "Signal sonore");
    ca->proplist_sets(properties, CA_PROP_MEDIA_ROLE, "event");
    const int started = ca->context_play_full(context, id, properties, &Player::finished, this);
    ca->proplist_destroy(properties);

    int errorCode = started;
    if (started >= 0) {
        std::unique_lock lock(mutex);
        const bool ended = changed.wait_for(lock, finishTimeout, [&] {
            return stopping || finishedPlays.count(id) != 0;
        });
        if (!ended)
            errorCode = CA_ERROR_INTERNAL;
        else if (finishedPlays.count(id) == 0)
            return true; // stopping
        else
            errorCode = finishedPlays[id];
        finishedPlays.clear();
    }
    if (errorCode == CA_SUCCESS || errorCode == CA_ERROR_CANCELED)
        return true;

    // A server that went away or hung leaves the context useless: the next bell opens anew.
    ca->context_destroy(context);
    context = nullptr;
    std::lock_guard lock(mutex);
    finishedPlays.clear();
    return false;
}

void Player::finished(ca_context*, uint32_t id, int errorCode, void* userdata) {
    auto* self = static_cast<Player*>(userdata);
    {
        std::lock_guard lock(self->mutex);
        self->finishedPlays[id] = errorCode;
    }
    self->changed.notify_all();
}

} // namespace

void ring(std::function<void()> fallback) {
    player().ring(std::move(fallback));
}

bool waitUntilDone(int timeoutMs) {
    return player().waitUntilDone(timeoutMs);
}

} // namespace AlarmSound
