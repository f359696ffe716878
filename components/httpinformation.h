#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QHostInfo;
class QNetworkAccessManager;
class QNetworkReply;

// Asks the web once for the latest version, its update notes and the time offset of our clock.
//
// The endpoint answers a GET with a small JSON object in UTF-8:
//   {"version": "0.5.4.0", "notes": "<h3>0.5.4.0</h3><p>...</p>"}
// "version" (required) is the latest release as up to four dot-separated numbers; "notes"
// (optional) is the update notes as HTML. Other members are ignored. The answer's HTTP Date
// header gives the offset of our clock.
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

    // An answer slower than this is given up (10 s unless changed before begin()).
    void setTimeout(int milliseconds);
    // A longer answer is given up as soon as it shows its length (256 KiB unless changed).
    void setMaximumAnswerBytes(qint64 bytes);

  Q_SIGNALS:
    void done(bool ok);

  private:
    void onHostLookedUp(const QHostInfo &info);
    bool reachableThroughProxy() const;
    void sendRequest();
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    bool collectBody();
    void giveUp();
    void finish(bool ok);
    void releaseReply();
    void takeOffset(const QByteArray &dateHeader);
    bool takeAnswer(const QByteArray &body);

    QUrl m_endpoint;
    bool m_updated = false;
    QString m_html;
    int m_offsetSeconds = 0;

    int m_timeoutMs = 10000;
    qint64 m_maxAnswerBytes = 256 * 1024;
    bool m_started = false;
    bool m_finished = false;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    QDateTime m_sentAt;
    QDateTime m_headersAt;
    QTimer m_deadline;
    int m_lookupId = -1;
};

// True when `candidate` names a later version than `ours`. Versions are up to four
// dot-separated numbers compared as numbers, missing ones counting as 0; a version that is not
// of that form is never newer.
bool isNewerVersion(const QString &candidate, const QString &ours);

// What the answer's body says: valid when it is a JSON object with a well-formed "version"
// string and "notes" a string, null or absent; updated when that version is later than
// `ourVersion`.
struct WebAnswer {
    bool valid = false;
    bool updated = false;
    QString notes;
    // Why an answer is not valid, in English for the log.
    QString problem;
};
WebAnswer parseWebAnswer(const QByteArray &body, const QString &ourVersion);

// The instant an HTTP Date header names ("Sun, 06 Nov 1994 08:49:37 GMT"), in UTC; invalid when
// the text is not of that form.
QDateTime parseHttpDate(const QByteArray &header);
