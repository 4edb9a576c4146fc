/*
 * Keeps the iconik session tokens as a single secret item in the desktop's Secret Service through
 * libsecret, bridging libsecret's asynchronous callbacks into coroutines. Items are matched by a
 * service attribute and an account attribute. A read uses the first item found; a write updates
 * the first item, or creates one when there is none, and then deletes any others; a delete removes
 * them all. Each operation connects to the service, searches, unlocks when needed and then loads,
 * stores or deletes. Any failing step throws a Failed status, which the public methods turn into
 * an IconikFailure whose message carries that number.
 */
#include "app/iconik/IconikKeychain.h"

#include "app/iconik/IconikWaiter.h"
#include "app/model/AppTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikOAuth.h"
#include "pelk/BuildConfig.h"

// GLib names a struct member after Qt's `signals` keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <array>
#include <memory>

namespace pelk {
namespace {

using Result = std::shared_ptr<GAsyncResult>;

// A failed step, in the Keychain numbering; each operation turns it into its own message.
struct Failed {
    // One of IconikKeychain's status constants; the public methods put it into their failure
    // messages as a decimal number.
    int status;
};

// How the Secret Service's errors read in the Keychain numbering.
struct ErrorStatus {
    // A function rather than a quark value, because GLib registers quarks at run time and their
    // values cannot appear in a constant table.
    GQuark (*domain)();
    int code;
    int status;
};
const std::array<ErrorStatus, 7> errorStatuses{{
    {g_dbus_error_quark, G_DBUS_ERROR_SERVICE_UNKNOWN, IconikKeychain::noSecretService},
    {g_dbus_error_quark, G_DBUS_ERROR_NAME_HAS_NO_OWNER, IconikKeychain::noSecretService},
    {g_dbus_error_quark, G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND, IconikKeychain::noSecretService},
    {g_dbus_error_quark, G_DBUS_ERROR_SPAWN_EXEC_FAILED, IconikKeychain::noSecretService},
    {secret_error_get_quark, SECRET_ERROR_IS_LOCKED, IconikKeychain::collectionLocked},
    {secret_error_get_quark, SECRET_ERROR_NO_SUCH_OBJECT, IconikKeychain::itemNotFound},
    {g_io_error_quark, G_IO_ERROR_CANCELLED, IconikKeychain::promptDismissed},
}};

// Consumes the error, which the caller must not use afterwards. Every entry is checked and the
// last match wins; an error matching no entry gives otherFailure.
int statusOf(GError* error) {
    int status = IconikKeychain::otherFailure;
    for (const ErrorStatus& entry : errorStatuses) {
        if (g_error_matches(error, entry.domain(), entry.code)) status = entry.status;
    }
    g_error_free(error);
    return status;
}

// Built once. The name is a static string so that its c_str pointer lives as long as the schema,
// and the entry with a null name ends the attribute list.
const SecretSchema* schema() {
    static const std::string name = IconikKeychain::service();
    // Matched by attributes only: an item another program stored under another schema name is still ours.
    static const SecretSchema made = {name.c_str(),
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
                                      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
    return &made;
}

// The table is created without destroy functions, so it neither copies nor frees its keys and
// values. The values point into static strings, which stay valid for as long as any table can
// live.
std::shared_ptr<GHashTable> attributes() {
    static const std::string serviceValue = IconikKeychain::service();
    static const std::string accountValue = IconikKeychain::account();
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(serviceValue.c_str()));
    g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(accountValue.c_str()));
    return std::shared_ptr<GHashTable>(table, g_hash_table_unref);
}

// Adopts a reference the caller already holds, without adding one; a null pointer is allowed and
// is never unreferenced.
template <typename T>
std::shared_ptr<T> owned(T* object) {
    return std::shared_ptr<T>(object, [](T* o) {
        if (o) g_object_unref(o);
    });
}

// One asynchronous libsecret call: `start` gets the callback and its data; the awaited result is
// handed to the matching _finish function.
template <typename Start>
QCoro::Task<Result> call(Start start) {
    // The callback receives the heap waiter, resolves it and deletes it, while the coroutine
    // awaits its own local copy. `start` runs immediately, so lambdas that capture the caller's
    // locals by reference read them while they are still alive.
    auto* waiter = new IconikWaiter<Result>();
    IconikWaiter<Result> awaited = *waiter;
    start(
        +[](GObject*, GAsyncResult* result, gpointer data) {
            auto* pending = static_cast<IconikWaiter<Result>*>(data);
            pending->resolve(
                Result(G_ASYNC_RESULT(g_object_ref(result)), [](GAsyncResult* r) { g_object_unref(r); }));
            delete pending;
        },
        waiter);
    co_return co_await awaited;
}

QCoro::Task<std::shared_ptr<SecretService>> connectService() {
    Result result = co_await call([](GAsyncReadyCallback done, gpointer data) {
        secret_service_get(SECRET_SERVICE_NONE, nullptr, done, data);
    });
    GError* error = nullptr;
    // libsecret reports failure through the GError, so the returned pointer is only used when no
    // error was set.
    SecretService* service = secret_service_get_finish(result.get(), &error);
    if (error) throw Failed{statusOf(error)};
    co_return owned(service);
}

// Every item with our attributes, locked ones included: with no prompt to answer, a search that
// unlocks would report an item in a locked collection as missing.
QCoro::Task<std::vector<std::shared_ptr<SecretItem>>> findItems(std::shared_ptr<SecretService> service) {
    auto wanted = attributes();
    Result result = co_await call([&](GAsyncReadyCallback done, gpointer data) {
        secret_service_search(service.get(), schema(), wanted.get(), SECRET_SEARCH_ALL, nullptr, done, data);
    });
    GError* error = nullptr;
    GList* found = secret_service_search_finish(service.get(), result.get(), &error);
    if (error) throw Failed{statusOf(error)};
    std::vector<std::shared_ptr<SecretItem>> items;
    // Each list element's reference is adopted by `owned`; g_list_free then frees only the list
    // cells.
    for (GList* node = found; node; node = node->next) items.push_back(owned(SECRET_ITEM(node->data)));
    g_list_free(found);
    co_return items;
}

// Unlocks the item's collection when it is locked; the desktop may ask for the keyring password.
QCoro::Task<void> unlock(std::shared_ptr<SecretService> service, std::shared_ptr<SecretItem> item) {
    if (!secret_item_get_locked(item.get())) co_return;
    // The one-element list borrows the item's pointer, so only its cells are freed, with no unref.
    GList* objects = g_list_append(nullptr, item.get());
    Result result = co_await call([&](GAsyncReadyCallback done, gpointer data) {
        secret_service_unlock(service.get(), objects, nullptr, done, data);
    });
    g_list_free(objects);
    GError* error = nullptr;
    GList* unlocked = nullptr;
    const gint count = secret_service_unlock_finish(service.get(), result.get(), &unlocked, &error);
    // The returned list of unlocked objects holds references, which are released here whatever the
    // outcome.
    g_list_free_full(unlocked, g_object_unref);
    if (error) {
        const int status = statusOf(error);
        // An unlock error that maps to no known status is reported as a locked collection.
        throw Failed{status == IconikKeychain::otherFailure ? IconikKeychain::collectionLocked : status};
    }
    // A dismissed prompt and a desktop that cannot show one end alike through the Secret Service:
    // the collection stays locked.
    if (count == 0) throw Failed{IconikKeychain::collectionLocked};
}

QCoro::Task<std::optional<std::string>> readSecret() {
    auto service = co_await connectService();
    auto items = co_await findItems(service);
    // Having no stored item is not an error: it reads as no session. Only the first item found is
    // read.
    if (items.empty()) co_return std::nullopt;
    auto item = items.front();
    co_await unlock(service, item);
    Result result = co_await call([&](GAsyncReadyCallback done, gpointer data) {
        secret_item_load_secret(item.get(), nullptr, done, data);
    });
    GError* error = nullptr;
    if (!secret_item_load_secret_finish(item.get(), result.get(), &error)) {
        throw Failed{error ? statusOf(error) : IconikKeychain::otherFailure};
    }
    SecretValue* value = secret_item_get_secret(item.get());
    if (!value) throw Failed{IconikKeychain::success};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // The length comes from libsecret, so a secret containing NUL bytes is copied whole.
    std::string secret(bytes, length);
    secret_value_unref(value);
    co_return secret;
}

QCoro::Task<void> storeSecret(std::string secret) {
    auto service = co_await connectService();
    auto items = co_await findItems(service);
    // The value is released on every exit path, including the throwing ones.
    std::shared_ptr<SecretValue> value(
        secret_value_new(secret.c_str(), static_cast<gssize>(secret.size()), "application/json"),
        secret_value_unref);
    GError* error = nullptr;
    // With no existing item, a new one is created in the default collection under the keyring
    // label.
    if (items.empty()) {
        auto wanted = attributes();
        Result result = co_await call([&](GAsyncReadyCallback done, gpointer data) {
            secret_service_store(service.get(), schema(), wanted.get(), SECRET_COLLECTION_DEFAULT,
                                 texts::iconikSession::keyringLabel, value.get(), nullptr, done, data);
        });
        if (!secret_service_store_finish(service.get(), result.get(), &error)) {
            throw Failed{error ? statusOf(error) : IconikKeychain::otherFailure};
        }
        co_return;
    }
    // Only the secret of the existing item changes; any second item is surplus and goes.
    auto item = items.front();
    co_await unlock(service, item);
    Result result = co_await call([&](GAsyncReadyCallback done, gpointer data) {
        secret_item_set_secret(item.get(), value.get(), nullptr, done, data);
    });
    if (!secret_item_set_secret_finish(item.get(), result.get(), &error)) {
        throw Failed{error ? statusOf(error) : IconikKeychain::otherFailure};
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        auto surplus = items[i];
        Result removed = co_await call([&](GAsyncReadyCallback done, gpointer data) {
            secret_item_delete(surplus.get(), nullptr, done, data);
        });
        GError* ignored = nullptr;
        // Errors from deleting surplus items are ignored, because the new secret has already been
        // written to the first item.
        secret_item_delete_finish(surplus.get(), removed.get(), &ignored);
        if (ignored) g_error_free(ignored);
    }
}

QCoro::Task<void> deleteSecrets() {
    auto service = co_await connectService();
    auto items = co_await findItems(service);
    // Every matching item is deleted; an item that is already gone counts as deleted.
    for (const auto& item : items) {
        Result result = co_await call([&](GAsyncReadyCallback done, gpointer data) {
            secret_item_delete(item.get(), nullptr, done, data);
        });
        GError* error = nullptr;
        if (!secret_item_delete_finish(item.get(), result.get(), &error)) {
            const int status = error ? statusOf(error) : IconikKeychain::otherFailure;
            if (status != IconikKeychain::itemNotFound) throw Failed{status};
        }
    }
}

}  // namespace

// The build's application ID with ".iconik" appended; it is the value of the service attribute.
std::string IconikKeychain::service() {
    return std::string(build::appId) + ".iconik";
}

std::string IconikKeychain::account() {
    return std::string(IconikOAuth::clientID);
}

QCoro::Task<std::optional<IconikTokens>> IconikKeychain::read() {
    std::optional<std::string> secret;
    try {
        secret = co_await readSecret();
    } catch (const Failed& failed) {
        // The message is the status number placed between the two fixed texts.
        throw IconikFailure(texts::iconikSession::readFailed + std::to_string(failed.status) +
                            texts::iconikSession::readFailedEnd);
    }
    if (!secret) co_return std::nullopt;
    // The record is parsed outside the try block, so a malformed record fails with IconikTokens'
    // own error rather than a keychain status.
    co_return IconikTokens::fromRecord(*secret);
}

QCoro::Task<void> IconikKeychain::write(IconikTokens tokens) {
    const std::string record = tokens.record();
    try {
        co_await storeSecret(record);
    } catch (const Failed& failed) {
        throw IconikFailure(texts::iconikSession::saveFailed + std::to_string(failed.status) +
                            texts::iconikSession::saveFailedEnd);
    }
}

QCoro::Task<void> IconikKeychain::deleteItem() {
    try {
        co_await deleteSecrets();
    } catch (const Failed& failed) {
        throw IconikFailure(texts::iconikSession::deleteFailed + std::to_string(failed.status) +
                            texts::iconikSession::deleteFailedEnd);
    }
}

}  // namespace pelk
