/*
 * Lists the visible controls of one window by querying the AT-SPI accessibility D-Bus. The
 * constructor opens a named connection to the given bus address. `showing` walks from the registry
 * root to applications, then to their windows, and picks the window whose Name matches. It then
 * recursively collects the nodes marked as showing, with their role, name, screen extents and
 * enabled and checked flags. `find` filters that list, and `textOf` reads a control's text. Every
 * query is a blocking call, and a failed reply turns into an empty or zero value rather than an
 * error.
 */
#include "ScreenReader.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <utility>

namespace pelk::test {
namespace {

// The interface that GetChildren, GetRole and GetState are called on, and that owns the Name
// property.
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// A blocking call waits up to five seconds before its reply becomes an error.
constexpr int callTimeoutMs = 5000;
// AT-SPI state bits.
constexpr int enabledState = 8;
constexpr int checkedState = 4;
constexpr int showingState = 25;

// Identifies one accessible object by its D-Bus service name and object path.
struct Node {
    QString service;
    QString path;
};

QDBusMessage call(const QDBusConnection& bus, const Node& node, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, callTimeoutMs);
}

// An error or timeout gives an invalid QVariant, so callers end up with an empty string, 0 or no
// entries.
QVariant firstResult(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant();
}

// The reply is an array of (service, object path) structs; an unreadable reply yields no children,
// which also ends the recursion in `collect`.
std::vector<Node> childrenOf(const QDBusConnection& bus, const Node& node) {
    std::vector<Node> children;
    const QVariant result = firstResult(call(bus, node, accessibleInterface, QStringLiteral("GetChildren")));
    if (!result.canConvert<QDBusArgument>()) return children;
    const auto argument = result.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Node child;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> child.service >> path;
        argument.endStructure();
        child.path = path.path();
        children.push_back(std::move(child));
    }
    argument.endArray();
    return children;
}

// The property arrives wrapped in a D-Bus variant and must be unwrapped; a failed Get yields an
// empty string.
QString nameOf(const QDBusConnection& bus, const Node& node) {
    const QVariant value =
        firstResult(call(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                         {accessibleInterface, QStringLiteral("Name")}));
    return value.value<QDBusVariant>().variant().toString();
}

// The state set is two 32-bit words, with bits 0–31 in the first and 32–63 in the second; a
// missing word reads as 0.
std::pair<quint32, quint32> statesOf(const QDBusConnection& bus, const Node& node) {
    const QVariant result = firstResult(call(bus, node, accessibleInterface, QStringLiteral("GetState")));
    if (!result.canConvert<QDBusArgument>()) return {0, 0};
    const auto argument = result.value<QDBusArgument>();
    QList<quint32> words;
    argument >> words;
    return {words.value(0), words.value(1)};
}

// For example, bit 25 tests bit 25 of the first word, and bit 40 tests bit 8 of the second word.
bool has(const std::pair<quint32, quint32>& states, int bit) {
    return ((bit < 32 ? states.first : states.second) >> (bit % 32)) & 1U;
}

QRect extentsOf(const QDBusConnection& bus, const Node& node) {
    // Coordinates of the screen (0).
    const QVariant result = firstResult(call(bus, node, QStringLiteral("org.a11y.atspi.Component"),
                                             QStringLiteral("GetExtents"), {QVariant::fromValue(0U)}));
    // A failed call returns a null QRect.
    if (!result.canConvert<QDBusArgument>()) return {};
    const auto argument = result.value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return {x, y, width, height};
}

// The node and everything showing below it.
void collect(const QDBusConnection& bus, const Node& node, std::vector<Accessible>& into) {
    const auto states = statesOf(bus, node);
    // A node that is not showing is dropped together with its whole subtree, so children of hidden
    // containers never appear.
    if (!has(states, showingState)) return;
    Accessible control;
    control.service = node.service;
    control.path = node.path;
    control.role = firstResult(call(bus, node, accessibleInterface, QStringLiteral("GetRole"))).toUInt();
    control.name = nameOf(bus, node);
    control.extents = extentsOf(bus, node);
    control.enabled = has(states, enabledState);
    control.checked = has(states, checkedState);
    into.push_back(std::move(control));
    // Parents are appended before their children, so the list is in depth-first preorder.
    for (const Node& child : childrenOf(bus, node)) collect(bus, child, into);
}

}  // namespace

// The connection name is kept so the destructor can close this exact connection.
ScreenReader::ScreenReader(const QString& accessibilityBusAddress)
    : busName_(QStringLiteral("pelk-screen-reader")),
      bus_(QDBusConnection::connectToBus(accessibilityBusAddress, busName_)) {}

ScreenReader::~ScreenReader() {
    QDBusConnection::disconnectFromBus(busName_);
}

std::vector<Accessible> ScreenReader::showing(const QString& windowTitle) const {
    std::vector<Accessible> controls;
    const Node desktop{QStringLiteral("org.a11y.atspi.Registry"),
                       QStringLiteral("/org/a11y/atspi/accessible/root")};
    for (const Node& application : childrenOf(bus_, desktop)) {
        for (const Node& window : childrenOf(bus_, application)) {
            if (nameOf(bus_, window) != windowTitle) continue;
            collect(bus_, window, controls);
            // A matching window with nothing showing is passed over and the search continues; the
            // first one that yields controls wins.
            if (!controls.empty()) return controls;
        }
    }
    return controls;
}

std::optional<Accessible> ScreenReader::find(const QString& windowTitle, quint32 role,
                                             const QString& name) const {
    for (Accessible& control : showing(windowTitle)) {
        // Moving the element out is allowed because the vector is a temporary owned by the loop.
        // An empty name matches any name.
        if (control.role == role && (name.isEmpty() || control.name == name)) return std::move(control);
    }
    return std::nullopt;
}

QString ScreenReader::textOf(const Accessible& control) const {
    // The offsets 0 to -1 ask AT-SPI for the whole text; a failed call gives an empty string.
    return firstResult(call(bus_, Node{control.service, control.path}, QStringLiteral("org.a11y.atspi.Text"),
                            QStringLiteral("GetText"), {0, -1}))
        .toString();
}

}  // namespace pelk::test
