/*
 * Asks an update endpoint once over HTTP and turns the answer into three results: whether a newer
 * version exists, its notes as HTML, and the local clock's offset from the server's Date header.
 * begin() sends a single GET; metaDataChanged, readyRead and finished then drive the reply while a
 * single-shot deadline bounds the whole exchange. Every path, failure or success, ends in
 * finish(), which emits done() once and lets the reply go. Answers are capped in size both by
 * their announced length and by the bytes actually read.
 */
#include "components/httpinformation.h"

#include "data/logging.h"
#include "engine/clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <array>
#include <cstdlib>
#include <optional>

namespace
{

using Version = std::array<quint32, 4>;

// Accepts one to four parts of 1 to 9 digits each; nine digits always fit a quint32. Missing parts
// stay 0 from the zero-initialised array: "1.2" gives {1, 2, 0, 0}. An empty or blank text splits
// into one empty part and is refused.
std::optional<Version> parseVersion(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 4)
        return std::nullopt;
    Version version{};
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // Digits only: toUInt alone would let "+1" and " 1" pass.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        version[size_t(i)] = part.toUInt();
    }
    return version;
}

// A clock more than a day off is far likelier a broken server than a broken computer.
constexpr qint64 kLargestBelievableOffsetMs = 24 * 60 * 60 * 1000;
constexpr int kMaximumRedirects = 3;
// How much of a broken header or version the log quotes.
constexpr int kLongestQuotedHeader = 64;

} // namespace

bool isNewerVersion(const QString &candidate, const QString &ours)
{
    const auto theirs = parseVersion(candidate);
    const auto mine = parseVersion(ours);
    return theirs && mine && *theirs > *mine;
}

QDateTime parseHttpDate(const QByteArray &header)
{
    // Parsed as date and time apart, then put in UTC: read as one local date-time, an hour
    // that a daylight-saving change skips here would not exist.
    const QString text = QString::fromLatin1(header).trimmed();
    static const QLatin1String zone(" GMT");
    // The fixed form is exactly 29 characters: "Sun, 06 Nov 1994 08:49:37 GMT" has the date in the
    // first 16, a space at 16 and the time in the 8 from 17.
    if (!text.endsWith(zone) || text.size() != 29)
        return {};
    const QLocale c = QLocale::c();
    const QDate date = c.toDate(text.left(16), QStringLiteral("ddd, dd MMM yyyy"));
    const QTime time = c.toTime(text.mid(17, 8), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid() || text.at(16) != QLatin1Char(' '))
        return {};
    return QDateTime(date, time, Qt::UTC);
}

HttpInformation::HttpInformation(QObject *parent)
    : HttpInformation(QUrl(QStringLiteral(ORVANE_UPDATE_URL)), parent)
{
}

HttpInformation::HttpInformation(const QUrl &endpoint, QObject *parent)
    : QObject(parent), m_endpoint(endpoint)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // Offline or a slow line is an everyday state, not worth a word on a normal start.
        qCDebug(lcUpdate, "the web check has no full answer after %d ms; given up", m_timeoutMs);
        giveUp();
    });
}

HttpInformation::~HttpInformation()
{
    // Abandon a request under way without a word: whoever listened is going away too.
    m_finished = true;
    // m_finished is already set, so any finish() still reachable returns at once and done() never
    // comes from a dying object.
    releaseReply();
}

void HttpInformation::begin()
{
    if (m_started)
        return;
    m_started = true;

    const QString scheme = m_endpoint.scheme();
    if (!m_endpoint.isValid() || m_endpoint.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcUpdate, "the web check's address '%s' is no http or https address; not asked",
                  qUtf8Printable(m_endpoint.toString()));
        // Still after begin() has returned, like every other answer.
        QMetaObject::invokeMethod(
            this, [this] { finish(false); }, Qt::QueuedConnection);
        return;
    }

    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_endpoint);
    request.setTransferTimeout(m_timeoutMs);
    // Redirects may not lead from https to http and at most kMaximumRedirects are followed;
    // AlwaysNetwork keeps a cached answer from standing in for the server's.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("OrvaneTimer/" ORVANE_VERSION));

    // Taken just before sending, as the start of the round trip that takeOffset halves.
    m_sentAt = Clock::now();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpInformation::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpInformation::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpInformation::onFinished);
    // The transfer time-out only counts silence; a server trickling bytes needs a deadline too.
    m_deadline.start(m_timeoutMs);
}

bool HttpInformation::isUpdated() const
{
    return m_updated;
}

QString HttpInformation::html() const
{
    return m_html;
}

int HttpInformation::offsetSeconds() const
{
    return m_offsetSeconds;
}

void HttpInformation::setTimeout(int milliseconds)
{
    // 0 and negative values become 1 ms.
    m_timeoutMs = qMax(1, milliseconds);
}

void HttpInformation::setMaximumAnswerBytes(qint64 bytes)
{
    m_maxAnswerBytes = qMax<qint64>(0, bytes);
}

void HttpInformation::onMetaDataChanged()
{
    // Retaken each time the signal fires, so the latest header arrival is the one takeOffset uses.
    m_headersAt = Clock::now();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // Only an announced length is checked here; a body without one is bounded by collectBody as it
    // arrives.
    if (length.isValid() && length.toLongLong() > m_maxAnswerBytes) {
        qCWarning(lcUpdate,
                  "the web check's answer announces %lld bytes, more than the %lld taken; "
                  "given up",
                  length.toLongLong(), m_maxAnswerBytes);
        giveUp();
    }
}

void HttpInformation::onReadyRead()
{
    if (!collectBody()) {
        qCWarning(lcUpdate, "the web check's answer runs past %lld bytes; given up",
                  m_maxAnswerBytes);
        giveUp();
    }
}

bool HttpInformation::collectBody()
{
    // Never holds more than one byte past the cap, however much the server sends.
    m_body += m_reply->read(m_maxAnswerBytes + 1 - m_body.size());
    // With the default cap of 262144 bytes and 262000 held, at most 145 more are read; if all
    // arrive the body holds 262145 and the check fails. Once over the cap, the next read asks for
    // 0 bytes.
    return m_body.size() <= m_maxAnswerBytes;
}

void HttpInformation::onFinished()
{
    if (m_finished)
        return;
    if (!m_headersAt.isValid())
        m_headersAt = Clock::now();

    const bool delivered = m_reply->error() == QNetworkReply::NoError;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!delivered) {
        // No network, no such host, a refused connection: everyday states offline.
        qCDebug(lcUpdate, "the web check failed: %s", qUtf8Printable(m_reply->errorString()));
        finish(false);
        return;
    }
    if (status < 200 || status > 299) {
        qCWarning(lcUpdate, "the web check's server answered with HTTP status %d; no answer taken",
                  status);
        finish(false);
        return;
    }
    // Takes any bytes still buffered in the reply that readyRead had not consumed before the
    // transfer ended.
    if (!collectBody()) {
        qCWarning(lcUpdate, "the web check's answer runs past %lld bytes; given up",
                  m_maxAnswerBytes);
        finish(false);
        return;
    }
    // The clock offset is taken even when the body turns out unusable, as it depends only on the
    // Date header.
    takeOffset(m_reply->rawHeader("Date"));
    finish(takeAnswer(m_body));
}

void HttpInformation::giveUp()
{
    finish(false);
}

void HttpInformation::finish(bool ok)
{
    // Every ending path comes through here, so the flag makes done() fire once; stopping the
    // deadline keeps a late timeout from logging a give-up that did not happen.
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    releaseReply();
    m_body.clear();
    // Last: a listener may delete this object in answer.
    Q_EMIT done(ok);
}

void HttpInformation::releaseReply()
{
    if (!m_reply)
        return;
    // m_reply is cleared and the reply disconnected before abort(), so the finished signal that
    // abort() may emit reaches no slot here.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    // Deleting a reply inside its own signal is unsafe; it may be in one now.
    reply->deleteLater();
}

void HttpInformation::takeOffset(const QByteArray &dateHeader)
{
    const QDateTime serverTime = parseHttpDate(dateHeader);
    if (!serverTime.isValid()) {
        if (!dateHeader.isEmpty()) {
            qCWarning(lcUpdate, "the web check's Date '%s' is no HTTP date; the clock is not set",
                      dateHeader.left(kLongestQuotedHeader).constData());
        }
        return;
    }
    if (!m_sentAt.isValid())
        return;
    // The server stamped its Date about half-way through the round trip.
    const qint64 halfTrip = qMax<qint64>(0, m_sentAt.msecsTo(m_headersAt)) / 2;
    // Sent at T, headers at T + 400 ms, server Date T + 5 s: halfTrip is 200 and the offset 5000 +
    // 200 - 400 = 4800 ms, stored as 5 s. qMax keeps a clock that stepped backwards from giving a
    // negative trip.
    const qint64 offsetMs =
        serverTime.toMSecsSinceEpoch() + halfTrip - m_headersAt.toMSecsSinceEpoch();
    // A rejected offset leaves m_offsetSeconds as it was, 0 for a fresh object.
    if (std::llabs(offsetMs) > kLargestBelievableOffsetMs) {
        qCWarning(lcUpdate,
                  "the web check's Date is %lld s away from this computer's clock, more than a "
                  "day; the clock is not set",
                  offsetMs / 1000);
        return;
    }
    m_offsetSeconds = int(qRound64(double(offsetMs) / 1000.0));
}

bool HttpInformation::takeAnswer(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcUpdate, "the web check's answer is no JSON (%s at byte %d); not taken",
                  qUtf8Printable(error.errorString()), error.offset);
        return false;
    }
    if (!document.isObject()) {
        qCWarning(lcUpdate, "the web check's answer is no JSON object; not taken");
        return false;
    }
    const QJsonObject answer = document.object();
    const QJsonValue version = answer.value(QLatin1String("version"));
    const QJsonValue notes = answer.value(QLatin1String("notes"));
    // Absent or null notes are accepted and become an empty string through toString().
    if (!version.isString() || !(notes.isString() || notes.isUndefined() || notes.isNull())) {
        qCWarning(lcUpdate,
                  "the web check's answer lacks a text \"version\" or has \"notes\" that are no "
                  "text; not taken");
        return false;
    }
    // A malformed version is refused outright instead of merely counting as not newer.
    if (!parseVersion(version.toString())) {
        qCWarning(lcUpdate, "the web check's version '%s' is no version number; not taken",
                  qUtf8Printable(version.toString().left(kLongestQuotedHeader)));
        return false;
    }
    // If ORVANE_VERSION itself cannot be parsed, isNewerVersion gives false and no update is
    // reported.
    m_updated = isNewerVersion(version.toString(), QStringLiteral(ORVANE_VERSION));
    m_html = notes.toString();
    return true;
}
