#include "app/helpwindow.h"

#include "base/globalsettings.h"
#include "widgets/weblinks.h"

#include <QHBoxLayout>
#include <QTextBrowser>

HelpWindow::HelpWindow(QWidget *parent)
  : QWidget(parent)
{
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(tr("Tevra Help"));

  helpText = new QTextBrowser(this);
  // Anchors inside the text are followed here, web links open outside.
  WebLinks::follow(helpText);

  auto *layout = new QHBoxLayout(this);
  layout->addWidget(helpText);

  // The first start of the program only: a useful size for the floating dock.
  if (globalSettings->value(QStringLiteral("/HelpWindow/FirstOpen"), true).toBool()) {
    globalSettings->setValue(QStringLiteral("/HelpWindow/FirstOpen"), false);
    resize(600, 300);
  }
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::html() const
{
  return helpText->toHtml();
}

void HelpWindow::slotShowHelpText(QString &text)
{
  helpText->setHtml(text);
}

void HelpWindow::slotClearView()
{
  helpText->clear();
}
