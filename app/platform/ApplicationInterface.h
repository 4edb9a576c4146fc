#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace pelk {

class ApplicationService;

// org.freedesktop.Application as exported on the bus; turns the calls into the service's signals.
class ApplicationInterface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
  public:
    ApplicationInterface(ApplicationService* service, QDBusConnection bus);

  public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // The application has no actions: every name is refused with an error reply.
    void ActivateAction(const QString& name, const QVariantList& parameter, const QVariantMap& platformData,
                        const QDBusMessage& message);

  private:
    ApplicationService* service_;
    QDBusConnection bus_;
};

}  // namespace pelk
