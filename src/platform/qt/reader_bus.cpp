#include "platform/qt/reader_bus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>

#include <string_view>

#include "platform/accessibility.h"

namespace platform::qt::readerbus {

namespace {

// Where the bridge serves every object, and the name of its connection to the bus.
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BridgeConnection = QStringLiteral("a11y");
const QString TextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString EditableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");

// What an integer argument of a method names: an offset into the object's text, the start of a
// range of it (the next argument its end), or an index among the object's children, actions,
// table rows or columns, or text selections.
enum class Names { Offset, Range, Child, Action, Row, Column, Selection };

struct Argument {
    int position = -1;  // none
    Names names = Names::Offset;
};

struct Method {
    std::string_view interface;  // after "org.a11y.atspi."
    std::string_view name;
    Argument arguments[2];
};

// Every method of the bridge that takes an offset or an index; the others carry none.
const Method Methods[] = {
    {"Accessible", "GetChildAtIndex", {{0, Names::Child}}},
    {"Action", "GetDescription", {{0, Names::Action}}},
    {"Action", "GetName", {{0, Names::Action}}},
    {"Action", "GetLocalizedName", {{0, Names::Action}}},
    {"Action", "GetKeyBinding", {{0, Names::Action}}},
    {"Action", "DoAction", {{0, Names::Action}}},
    {"Text", "GetText", {{0, Names::Range}}},
    {"Text", "GetRangeExtents", {{0, Names::Range}}},
    {"Text", "AddSelection", {{0, Names::Range}}},
    {"Text", "ScrollSubstringTo", {{0, Names::Range}}},
    {"Text", "ScrollSubstringToPoint", {{0, Names::Range}}},
    {"Text", "GetSelection", {{0, Names::Selection}}},
    {"Text", "RemoveSelection", {{0, Names::Selection}}},
    {"Text", "SetSelection", {{0, Names::Selection}, {1, Names::Range}}},
    {"Text", "GetStringAtOffset", {{0, Names::Offset}}},
    {"Text", "GetTextBeforeOffset", {{0, Names::Offset}}},
    {"Text", "GetTextAtOffset", {{0, Names::Offset}}},
    {"Text", "GetTextAfterOffset", {{0, Names::Offset}}},
    {"Text", "GetCharacterAtOffset", {{0, Names::Offset}}},
    {"Text", "GetCharacterExtents", {{0, Names::Offset}}},
    {"Text", "GetAttributeValue", {{0, Names::Offset}}},
    {"Text", "GetAttributes", {{0, Names::Offset}}},
    {"Text", "GetAttributeRun", {{0, Names::Offset}}},
    {"Text", "SetCaretOffset", {{0, Names::Offset}}},
    {"Table", "GetAccessibleAt", {{0, Names::Row}, {1, Names::Column}}},
    {"Table", "GetIndexAt", {{0, Names::Row}, {1, Names::Column}}},
    {"Table", "GetRowAtIndex", {{0, Names::Child}}},
    {"Table", "GetColumnAtIndex", {{0, Names::Child}}},
    {"Table", "GetRowColumnExtentsAtIndex", {{0, Names::Child}}},
    {"Table", "GetRowDescription", {{0, Names::Row}}},
    {"Table", "GetColumnDescription", {{0, Names::Column}}},
    {"Table", "GetRowExtentAt", {{0, Names::Row}, {1, Names::Column}}},
    {"Table", "GetColumnExtentAt", {{0, Names::Row}, {1, Names::Column}}},
    {"Table", "GetRowHeader", {{0, Names::Row}}},
    {"Table", "GetColumnHeader", {{0, Names::Column}}},
    {"Table", "IsRowSelected", {{0, Names::Row}}},
    {"Table", "IsColumnSelected", {{0, Names::Column}}},
    {"Table", "IsSelected", {{0, Names::Row}, {1, Names::Column}}},
    {"Table", "AddRowSelection", {{0, Names::Row}}},
    {"Table", "AddColumnSelection", {{0, Names::Column}}},
    {"Table", "RemoveRowSelection", {{0, Names::Row}}},
    {"Table", "RemoveColumnSelection", {{0, Names::Column}}},
    {"Selection", "SelectChild", {{0, Names::Child}}},
    {"Selection", "DeselectChild", {{0, Names::Child}}},
    {"Selection", "IsChildSelected", {{0, Names::Child}}},
    {"Selection", "GetSelectedChild", {{0, Names::Child}}},
    {"Selection", "DeselectSelectedChild", {{0, Names::Child}}},
};

constexpr std::string_view InterfacePrefix = "org.a11y.atspi.";

const Method* methodOf(const QDBusMessage& message) {
    const QByteArray interface = message.interface().toLatin1(), member = message.member().toLatin1();
    const std::string_view i(interface.constData(), static_cast<size_t>(interface.size()));
    const std::string_view m(member.constData(), static_cast<size_t>(member.size()));
    if (i.substr(0, InterfacePrefix.size()) != InterfacePrefix) return nullptr;
    for (const Method& method : Methods)
        if (method.interface == i.substr(InterfacePrefix.size()) && method.name == m) return &method;
    return nullptr;
}

// The object a path names, as the bridge reads it: the application at ".../root", else the
// number the path ends in.
QAccessibleInterface* objectAt(const QString& path) {
    const QString last = path.section(u'/', -1);
    if (last == QLatin1String("root")) return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    bool number = false;
    const QAccessible::Id id = last.toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// One range of a text with its attributes, as GetBoundedRanges answers: (start, end, text, value).
struct BoundedRange {
    int start = 0;
    int end = 0;
    QString text;
    QDBusVariant value{QString()};
};

QDBusArgument& operator<<(QDBusArgument& out, const BoundedRange& r) {
    out.beginStructure();
    out << r.start << r.end << r.text << r.value;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, BoundedRange& r) {
    in.beginStructure();
    in >> r.start >> r.end >> r.text >> r.value;
    in.endStructure();
    return in;
}


// How many of what an argument names the object has.
int countOf(QAccessibleInterface& object, Names names) {
    switch (names) {
        case Names::Offset:
        case Names::Range: return object.textInterface() ? object.textInterface()->characterCount() : 0;
        case Names::Child: return object.childCount();
        case Names::Action: return object.actionInterface() ? static_cast<int>(object.actionInterface()->actionNames().size()) : 0;
        case Names::Row: return object.tableInterface() ? object.tableInterface()->rowCount() : 0;
        case Names::Column: return object.tableInterface() ? object.tableInterface()->columnCount() : 0;
        case Names::Selection: return object.textInterface() ? object.textInterface()->selectionCount() : 0;
    }
    return 0;
}

// The message's offsets and ranges held to the object's text, in place; false when an index
// names nothing the object has, which no answer of the bridge's may then be asked for.
bool hold(QList<QVariant>& args, const Method& method, QAccessibleInterface& object) {
    for (const Argument& a : method.arguments) {
        if (a.position < 0) continue;
        const int count = countOf(object, a.names);
        const bool range = a.names == Names::Range;
        if (a.position + (range ? 1 : 0) >= args.size()) return false;
        QVariant& first = args[a.position];
        if (first.typeId() != QMetaType::Int) return false;
        if (range) {
            QVariant& last = args[a.position + 1];
            if (last.typeId() != QMetaType::Int) return false;
            const TextRange r = readerRange(first.toInt(), last.toInt(), count);
            first = r.start;
            last = r.end;
        } else if (a.names == Names::Offset) {
            first = readerOffset(first.toInt(), count);
        } else if (!readerIndex(first.toInt(), count)) {
            return false;
        }
    }
    return true;
}

class Guard final : public QDBusVirtualObject {
public:
    explicit Guard(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (!bridge_) return false;
        const QString interface = message.interface();
        if (interface == EditableTextInterface) {
            QAccessibleInterface* object = objectAt(message.path());
            if (!object || object->state().readOnly) return refuse(message, connection, "the text is read-only");
        }
        // The bridge's answer to it is of a type it cannot send: the client would wait for an
        // answer that never comes. No text of the program's is laid out in ranges to bound.
        if (interface == TextInterface && message.member() == QLatin1String("GetBoundedRanges")) {
            connection.send(message.createReply(QVariant::fromValue(QList<BoundedRange>())));
            return true;
        }
        const Method* method = methodOf(message);
        if (!method) return bridge_->handleMessage(message, connection);
        QAccessibleInterface* object = objectAt(message.path());
        if (!object) return refuse(message, connection, "no such object");
        QList<QVariant> args = message.arguments();
        if (!hold(args, *method, *object)) return refuse(message, connection, "no such index");
        // The copy shares the original's serial and sender: the bridge's reply still answers it.
        QDBusMessage held = message;
        held.setArguments(args);
        return bridge_->handleMessage(held, connection);
    }

private:
    static bool refuse(const QDBusMessage& message, const QDBusConnection& connection, const char* why) {
        connection.send(message.createErrorReply(QDBusError::InvalidArgs, QString::fromLatin1(why)));
        return true;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

void guardBridge() {
    QDBusConnection bus(BridgeConnection);
    if (!bus.isConnected()) return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(ObjectsPath));
    if (!bridge || dynamic_cast<Guard*>(bridge)) return;
    auto* guard = new Guard(bridge);
    bus.unregisterObject(ObjectsPath);
    if (!bus.registerVirtualObject(ObjectsPath, guard, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(ObjectsPath, bridge, QDBusConnection::SubPath);
        delete guard;
    }
}

class Activation final : public QAccessible::ActivationObserver {
public:
    // The bridge says it is active just before it puts itself on the bus, in the same turn of
    // the event loop; the bus's questions come as later events.
    void accessibilityActiveChanged(bool active) override {
        if (active) QMetaObject::invokeMethod(QCoreApplication::instance(), guardBridge, Qt::QueuedConnection);
    }
};

}  // namespace

void install() {
    qDBusRegisterMetaType<BoundedRange>();
    qDBusRegisterMetaType<QList<BoundedRange>>();
    static Activation activation;
    QAccessible::installActivationObserver(&activation);
    QMetaObject::invokeMethod(QCoreApplication::instance(), guardBridge, Qt::QueuedConnection);
}

}  // namespace platform::qt::readerbus
