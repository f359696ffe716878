#pragma once

#include <QUrl>

// Where the timer window's web check asks for the latest version.
namespace UpdateEndpoint
{

// The build's address, unless a test pointed the check elsewhere.
QUrl url();

// Tests point the window's check at a server of their own; an empty address restores the
// build's.
void setUrlForTesting(const QUrl &url);

} // namespace UpdateEndpoint
