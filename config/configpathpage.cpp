/*
 * Edits the four start folders, one group with a text field and a browse button per folder. The
 * constructor fills the fields, the browse buttons and the default button change just their text,
 * and save() is what writes the texts to the settings. The Folder values index both the table of
 * rows and the array of fields, which ties the three together.
 */
#include "config/configpathpage.h"

#include "base/applicationfolders.h"
#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "mapdata/mapcontents.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct FolderRow
{
  const char *key;
  const char *title;
  const char *caption;
};

// Must keep the order of the enum Folder, with one row per value: MapFolder is 3 and has to find
// "/Path/DefaultMapDirectory" here. The loops run to FolderCount, so a folder added to the enum
// without a row would be read past the end of this table.
constexpr FolderRow rows[] = {
    {"/Path/DefaultFlightDirectory", QT_TRANSLATE_NOOP("ConfigPathPage", "Flight Directory"),
     QT_TRANSLATE_NOOP("ConfigPathPage", "Select a directory for the IGC-Files")},
    {"/Path/DefaultTaskDirectory", QT_TRANSLATE_NOOP("ConfigPathPage", "Task Directory"),
     QT_TRANSLATE_NOOP("ConfigPathPage", "Select a directory for the Task-Files")},
    {"/Path/DefaultWaypointDirectory", QT_TRANSLATE_NOOP("ConfigPathPage", "Waypoint Directory"),
     QT_TRANSLATE_NOOP("ConfigPathPage", "Select a directory for the Waypoint-Files")},
    {"/Path/DefaultMapDirectory", QT_TRANSLATE_NOOP("ConfigPathPage", "Map Directory"),
     QT_TRANSLATE_NOOP("ConfigPathPage", "Select a directory for the Map-Files")},
};

} // namespace

ConfigPathPage::ConfigPathPage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("PathPage"));
  const QString dataFolder = ApplicationFolders::dataDirectory();

  auto *layout = new QVBoxLayout(this);
  for (size_t i = 0; i < FolderCount; ++i) {
    // The map root is asked from MapContents instead of being read by its key here. The other
    // folders fall back to the data directory as long as their key has no stored value.
    const QString value = i == MapFolder ? MapContents::getMapRootDirectory()
                                         : globalSettings->value(QLatin1String(rows[i].key), dataFolder).toString();
    auto *group = new QGroupBox(tr(rows[i].title), this);
    auto *grid = new QGridLayout(group);
    grid->setSpacing(10);
    edits[i] = new QLineEdit(value, group);
    edits[i]->setMinimumWidth(350);
    grid->addWidget(edits[i], 0, 0);
    grid->setColumnStretch(0, 10);
    auto *button = new QPushButton(group);
    button->setIcon(PictureCache::get(QStringLiteral("std_fileopen_16.png")));
    const QSize hint = button->sizeHint();
    button->setMinimumSize(hint.width() + 5, hint.height() + 5);
    grid->addWidget(button, 0, 1);
    // Captured by value below, because the loop variable is gone by the time the button is
    // clicked.
    const auto folder = static_cast<Folder>(i);
    connect(button, &QPushButton::clicked, this, [this, folder] { choose(folder); });
    layout->addWidget(group);
    layout->addSpacing(10);
  }

  auto *defaultButton = new QPushButton(tr("Default"), this);
  defaultButton->setMaximumWidth(defaultButton->sizeHint().width() + 10);
  defaultButton->setMinimumHeight(defaultButton->sizeHint().height() + 2);
  connect(defaultButton, &QPushButton::clicked, this, &ConfigPathPage::slotDefaultPath);
  layout->addStretch(10);
  layout->addWidget(defaultButton, 0, Qt::AlignLeft);
}

ConfigPathPage::~ConfigPathPage() = default;

QString ConfigPathPage::waypointDirectory() const
{
  return edits[WaypointFolder]->text();
}

// The dialog gets the text now in the field, even if it is not saved yet. An empty answer leaves
// the field unchanged.
void ConfigPathPage::choose(Folder folder)
{
  QLineEdit *edit = edits[folder];
  const QString chosen =
      UserInteraction::instance().existingDirectory(window(), tr(rows[folder].caption), edit->text());
  if (!chosen.isEmpty())
    edit->setText(chosen);
}

void ConfigPathPage::slotSearchFlightPath()
{
  choose(FlightFolder);
}

void ConfigPathPage::slotSearchTaskPath()
{
  choose(TaskFolder);
}

void ConfigPathPage::slotSearchWaypointPath()
{
  choose(WaypointFolder);
}

void ConfigPathPage::slotSearchMapPath()
{
  choose(MapFolder);
}

// Fills the fields without writing them; the settings change with the next save(). The map field
// takes its value from MapContents, as in the constructor.
void ConfigPathPage::slotDefaultPath()
{
  const QString dataFolder = ApplicationFolders::dataDirectory();
  edits[FlightFolder]->setText(dataFolder);
  edits[TaskFolder]->setText(dataFolder);
  edits[WaypointFolder]->setText(dataFolder);
  edits[MapFolder]->setText(MapContents::getMapRootDirectory());
}

// The texts are written as they stand, with no check that the folders exist; an emptied field is
// written as an empty text.
void ConfigPathPage::save()
{
  for (size_t i = 0; i < FolderCount; ++i)
    globalSettings->setValue(QLatin1String(rows[i].key), edits[i]->text());
}
