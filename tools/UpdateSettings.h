#pragma once

#include "tools/HistoryDownload.h"

#include <QString>
#include <QUrl>

namespace quintavio {

// What `update` keeps between runs:
// - the source of the official history, in $XDG_CONFIG_HOME/quintavio/archive.conf
//   (key "url" in the group [update]), else the built-in address;
// - the validators of the last download merged, in $XDG_CACHE_HOME/quintavio/
//   archive-update.conf, with the address and the identity of the archive as that merge
//   left it: they are sent only for the same address and the same archive, so a changed
//   setting or an archive changed since always gets the whole file.
class UpdateSettings
{
public:
    static QString defaultUrl();
    static QString settingsPath();
    static QString validatorsPath();

    // An http or https address with a host; anything else throws InputError saying why,
    // the text quoted first.
    static QUrl parseUrl(const QString &text);
    // The address from the settings file, or the default; throws Error naming the
    // file when the setting is not a usable address, or when the file holds anything
    // but [update] and url (each unknown section, key or line named).
    static QUrl configuredUrl();

    static Validators remembered(const QUrl &url, const QString &archive);
    // Returns false when the file could not be written (the next update then downloads
    // the whole file again).
    static bool remember(const QUrl &url, const QString &archive, const Validators &validators);
};

} // namespace quintavio
