#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// Asks the web once for the latest version, its update notes and the time offset of our clock.
class HttpInformation : public QObject
{
    Q_OBJECT
public:
    explicit HttpInformation(QObject *parent = nullptr);
    // Tests point the check at a server of their own.
    explicit HttpInformation(const QUrl &endpoint, QObject *parent = nullptr);
    ~HttpInformation() override;

    // Starts the request and returns at once; done() follows exactly once.
    void begin();

    bool isUpdated() const;
    QString html() const;
    // Seconds to add to the local clock; 0 while no correction is known.
    int offsetSeconds() const;

Q_SIGNALS:
    void done(bool ok);

private:
    QUrl m_endpoint;
    bool m_updated = false;
    QString m_html;
    int m_offsetSeconds = 0;
};
