#pragma once

#include <QSettings>

// The one application-wide settings object (organisation "Tevra", application
// "tevra", an INI file on Linux). It is created on first use, so that tests
// can point HOME at a temporary folder before anything reads a setting.
// Use it as a pointer: globalSettings->value("/Path/InstallRoot").
class GlobalSettings
{
public:
  QSettings *operator->() const { return &get(); }
  QSettings &operator*() const { return get(); }

  static QSettings &get();

  // Writes pending changes and makes the file readable and writable by its
  // owner only (mode 0600): it holds the pilot's personal data.
  static void syncPrivate();

  // Drops the object; the next use reads the file again (tests use it to
  // simulate a restart in the same home).
  static void reset();
};

inline constexpr GlobalSettings globalSettings{};
