/*
 * Builds the program's about window and lets its owner fill it piece by piece. The constructor
 * creates an icon, a header line and three text browsers that follow links; the setters then put
 * content into them and can be called in any order.
 */
#include "app/aboutwidget.h"

#include "widgets/weblinks.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

AboutWidget::AboutWidget(QWidget *parent)
  : QWidget(parent, Qt::Window)
{
  setWindowModality(Qt::WindowModal);
  setAttribute(Qt::WA_DeleteOnClose);

  auto *layout = new QVBoxLayout(this);
  auto *header = new QHBoxLayout;
  headerIcon = new QLabel(this);
  headerText = new QLabel(this);
  headerText->setTextFormat(Qt::RichText);
  header->addWidget(headerIcon);
  header->addSpacing(10);
  header->addWidget(headerText);
  header->addStretch(10);
  layout->addLayout(header);

  auto *tabs = new QTabWidget(this);
  // One recipe for the three browsers, so that links behave alike in the tabs.
  auto browser = [this]() {
    auto *view = new QTextBrowser(this);
    WebLinks::follow(view);
    return view;
  };
  aboutView = browser();
  teamView = browser();
  eulaView = browser();
  tabs->addTab(aboutView, tr("About"));
  tabs->addTab(teamView, tr("Team"));
  tabs->addTab(eulaView, tr("Eula"));
  layout->addWidget(tabs);

  auto *ok = new QPushButton(tr("Ok"), this);
  connect(ok, &QPushButton::clicked, this, &QWidget::close);
  layout->addWidget(ok);
}

void AboutWidget::setHeaderIcon(const QPixmap &pixmap)
{
  headerIcon->setPixmap(pixmap);
}

void AboutWidget::setHeaderText(const QString &text)
{
  headerText->setText(text);
}

void AboutWidget::setAboutText(const QString &text)
{
  aboutView->setHtml(text);
}

void AboutWidget::setTeamText(const QString &text)
{
  teamView->setHtml(text);
}

void AboutWidget::setEulaText(const QString &text)
{
  // Text that looks like HTML is rendered. Other text is shown as it is, which keeps the line
  // breaks that setHtml() would fold into spaces.
  if (Qt::mightBeRichText(text))
    eulaView->setHtml(text);
  else
    eulaView->setPlainText(text);
}
