/*
 * Returns the address set for tests while it is non-empty, otherwise the build's
 * ORVANE_UPDATE_URL.
 */
#include "ui/updateendpoint.h"

namespace
{
QUrl &testUrl()
{
    static QUrl url;
    return url;
}
} // namespace

QUrl UpdateEndpoint::url()
{
    if (!testUrl().isEmpty())
        return testUrl();
    return QUrl(QStringLiteral(ORVANE_UPDATE_URL));
}

void UpdateEndpoint::setUrlForTesting(const QUrl &url)
{
    testUrl() = url;
}
