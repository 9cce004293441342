#pragma once

class QTextBrowser;
class QUrl;

// Links of our text browsers: an anchor inside the text scrolls to it, an
// http or https address opens in the desktop's browser, anything else
// (files, other schemes) is refused and logged.
class WebLinks
{
public:
  static void follow(QTextBrowser *browser);
  // Opens an http or https address; false for any other.
  static bool open(const QUrl &url);
};
