/*
 * Keeps the one UserInteraction object that answers questions to the user and passes the static
 * message-box calls on to it. The four short forms end in message() of that object and differ only
 * in the icon. If none is installed, instance() creates a silent one on demand. The parent window
 * is stored apart from it, so a change of implementation leaves the window as it was.
 */
#include "base/userinteraction.h"

#include "base/silentuserinteraction.h"

#include <QPointer>
#include <QWidget>

namespace {
std::unique_ptr<UserInteraction> &current()
{
  static std::unique_ptr<UserInteraction> implementation;
  return implementation;
}

// Not owned: the QPointer turns null by itself when the widget is destroyed, so parentWindow()
// never returns a dangling pointer.
QPointer<QWidget> &parent()
{
  static QPointer<QWidget> window;
  return window;
}
} // namespace

UserInteraction::~UserInteraction() = default;

UserInteraction &UserInteraction::instance()
{
  auto &impl = current();
  if (!impl)
    impl = std::make_unique<SilentUserInteraction>();
  return *impl;
}

// Destroys the previous implementation, so references taken from instance() before this call
// become invalid. After a null, the next instance() creates the silent one again.
void UserInteraction::install(std::unique_ptr<UserInteraction> implementation)
{
  current() = std::move(implementation);
}

void UserInteraction::setParentWindow(QWidget *window)
{
  parent() = window;
}

QWidget *UserInteraction::parentWindow()
{
  return parent().data();
}

QMessageBox::StandardButton UserInteraction::information(QWidget *parent, const QString &title, const QString &text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton)
{
  return instance().message(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton UserInteraction::warning(QWidget *parent, const QString &title, const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
  return instance().message(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton UserInteraction::critical(QWidget *parent, const QString &title, const QString &text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
  return instance().message(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton UserInteraction::question(QWidget *parent, const QString &title, const QString &text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
  return instance().message(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton UserInteraction::safeChoice(QMessageBox::StandardButtons buttons)
{
  // The first match wins, not the caller's default: Yes | No gives No, Ok | Cancel gives Cancel.
  static const QMessageBox::StandardButton order[] = {
    QMessageBox::Cancel, QMessageBox::No, QMessageBox::NoToAll, QMessageBox::Abort,
    QMessageBox::Close, QMessageBox::Ignore, QMessageBox::Ok,
  };
  for (const auto button : order)
    if (buttons.testFlag(button))
      return button;
  // Walks up the enum's bits, so the lowest value wins: Save | Discard gives Save. An empty set
  // falls through to NoButton.
  for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
    if (buttons.testFlag(QMessageBox::StandardButton(bit)))
      return QMessageBox::StandardButton(bit);
  return QMessageBox::NoButton;
}
