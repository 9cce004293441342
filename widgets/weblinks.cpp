/*
 * Routes clicks in a text browser: a bare fragment scrolls within the text, and any other link
 * goes through open(), which checks scheme and host.
 */
#include "widgets/weblinks.h"

#include <QDebug>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

void WebLinks::follow(QTextBrowser *browser)
{
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  // With the browser as context the connection ends with it, so the captured pointer cannot
  // dangle.
  QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl &url) {
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment())
      browser->scrollToAnchor(url.fragment());
    else
      open(url);
  });
}

bool WebLinks::open(const QUrl &url)
{
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
      || url.host().isEmpty()) {
    qWarning() << "Link not opened, only web addresses are:" << url.toDisplayString();
    return false;
  }
  return QDesktopServices::openUrl(url);
}
