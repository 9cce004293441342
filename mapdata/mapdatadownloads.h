#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class DownloadManager;
class MapContents;

// The download side of the map contents: fetching missing tiles, the Welt2000
// point file and the openAIP airspace and point files through one
// DownloadManager per kind of data, the checks whether the files are
// outdated, and the end of every batch (messages, replacing, reloading).
// Owned by its MapContents (Qt child); whether a download may happen at all
// (the question) is decided there.
//
// A file replaces the old one only when it came with status 200 and whole,
// is what was asked for to its end and stays below the size cap of its kind.
// Every batch ends with one message that names what failed and why (a
// successful one in the status bar only). A tile that failed is not asked
// for again in this run, nor is any tile of a server that could not be
// reached, until the map is reloaded or the tile server changes; with the
// built-in tile address, which names no real server, no tile is asked for.
class MapDataDownloads : public QObject
{
  Q_OBJECT

public:
  // Built-in addresses; each is only the default of its setting.
  static constexpr char DefaultOpenAipLink[] = "https://storage.googleapis.com/29f98e10-a489-4c82-ae5e-489dbcd4912f";
  static constexpr char DefaultWelt2000Link[] = "https://www.segelflug.de/vereine/welt2000/download";
  // DownloadManager::DefaultTileServer + "/data/landscape/".
  static QString defaultMapServer();

  // Size caps of the downloaded files.
  static constexpr qint64 MaxTileBytes = 16 * 1024 * 1024;
  static constexpr qint64 MaxOpenAipBytes = 128 * 1024 * 1024;
  static constexpr qint64 MaxWelt2000Bytes = 32 * 1024 * 1024;

  // Removes the temporary files that downloads of an ended run left in the
  // map folders.
  explicit MapDataDownloads(MapContents &contents);
  ~MapDataDownloads() override;

  // Whether a missing tile file may be asked for: false without a real tile
  // server (said once per run, with where to set one), for a tile that
  // failed in this run and for a server given up in this run.
  bool mayRequestTile(const QString &file);
  // The map is read again: failed tiles and servers may be tried again.
  void forgetFailedTiles();
  // Whether an address of "/MapData/MapServer" names a real server.
  static bool isTileServer(const QString &address);

  // Whether a batch of any kind is under way.
  bool isRunning() const;

  // The transfers; the question has been asked by the caller.
  bool downloadMapFile(const QString &file, const QString &directory);
  void downloadWelt2000();
  void downloadOpenAipAirspaces();
  void downloadOpenAipPoints();

  // The update checks; each starts at most one download (which asks).
  void checkOpenAipPointUpdate();
  void checkOpenAipAirspaceUpdate();
  void checkWelt2000Update();

  // The base address of the openAIP file service, without a trailing "/":
  // "/OpenAip/Link" as stored in the clear, or the scrambled value of older
  // versions (which is then stored in the clear); the built-in address when
  // the setting is absent or holds no address.
  static QString openAipLink();
  // Writes the built-in address when the setting is absent; nothing else.
  static void storeDefaultOpenAipLink();

  // The two-letter country codes of a setting ("de at;fr"), in lower case;
  // entries that are no such code are left out with a warning.
  static QStringList countryCodes(const QString &settingKey);

  // Whether path lies inside folder (after resolving "." and "..").
  static bool liesInside(const QString &path, const QString &folder);

  // The content checks of the three kinds of file, each over the whole
  // file: why it cannot be taken, empty when it can. A tile file must be the
  // tile its name gives (destination) with every record complete, an openAIP
  // file well-formed to its end with the given container, a Welt2000 file
  // one record or comment on every line.
  static QString tileFileFault(const QString &path, const QString &destination);
  static QString openAipFileFault(const QString &path, const QString &container);
  static QString welt2000FileFault(const QString &path);

  // The managers of the batches under way, null when none runs.
  DownloadManager *tileManager() const { return tiles; }
  DownloadManager *welt2000Manager() const { return welt2000; }
  DownloadManager *openAipAirspaceManager() const { return openAipAirspaces; }
  DownloadManager *openAipPointManager() const { return openAipPoints; }

public slots:
  // Ends every batch under way; the status bar says so, no box follows.
  void cancelDownloads();

signals:
  // Progress of the downloads, for the status bar: a short text and, where
  // it needs more words, the rest for its tool tip (empty otherwise).
  void status(const QString &text, const QString &details);
  // A batch began while none ran (true), or the last one ended (false).
  void runningChanged(bool running);

private slots:
  void slotDownloadsFinished(int requests, int errors);
  void slotNetworkError();
  void slotWelt2000DownloadFinished(int requests, int errors);
  void slotOpenAipAsDownloadsFinished(int requests, int errors);
  void slotOpenAipAsNetworkError();
  void slotOpenAipPoiDownloadsFinished(int requests, int errors);
  void slotOpenAipPoiNetworkError();

private:
  // The manager of a kind, created and wired on first use.
  DownloadManager *manager(DownloadManager *&slot, void (MapDataDownloads::*finished)(int, int),
                           void (MapDataDownloads::*networkError)());
  static void dispose(DownloadManager *&slot);
  void request(DownloadManager *manager, const QString &url, const QString &destination, const QString &folder);
  void requestOpenAip(DownloadManager *&slot, const QString &countriesKey, const char *noCountries,
                      const QString &folder, const QStringList &suffixes, bool airspaces);
  // The message at the end of a batch: a box naming what failed and why
  // when something did, the status bar only after a cancel or a success.
  void showFinished(const QString &title, DownloadManager *manager, int requests, int errors,
                    const QString &extra = QString());
  void showNetworkError(DownloadManager *manager, const QString &extra = QString());
  // The tiles of a batch that failed are not asked for again; after a
  // network error none of that server. The note for the message.
  QString rememberFailedTiles(DownloadManager *manager, bool networkError);
  QString tileServer() const;
  void updateRunning();

  MapContents &contents;
  // The managers of the batches under way (Qt children of the contents).
  DownloadManager *tiles = nullptr;
  DownloadManager *welt2000 = nullptr;
  DownloadManager *openAipAirspaces = nullptr;
  DownloadManager *openAipPoints = nullptr;

  QSet<QString> failedTiles;      // URLs
  QSet<QString> givenUpServers;   // tile server addresses
  bool noTileServerSaid = false;
  bool running = false;
};
