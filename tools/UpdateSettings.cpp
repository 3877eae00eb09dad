#include "tools/UpdateSettings.h"

#include "common/InputError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace quintavio {

namespace {

const QString kUrlKey = QStringLiteral("update/url");

// A settings file is a few lines; anything much larger is not one.
constexpr qint64 kLargestSettingsFile = 64 * 1024;

// QSettings reads an unquoted value with commas as a list; an address may hold commas.
QString settingText(const QVariant &value)
{
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// What in the settings file the update would not understand, one line each: a section
// other than [update], a key other than url, a key outside any section, a line that is
// no "key = value". The file is short and written by hand: a misspelt name must not
// quietly leave the official address in use.
QStringList unknownSettings(const QByteArray &content)
{
    QStringList problems;
    QString section;
    bool inSection = false;
    int number = 0;
    for (const QByteArray &raw : content.split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            section = line.endsWith(QLatin1Char(']')) ? line.mid(1, line.size() - 2).trimmed() : line;
            inSection = true;
            if (section != QLatin1String("update"))
                problems << QStringLiteral("line %1: unknown section \"%2\" (the only one is [update])").arg(number).arg(line.left(60));
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            problems << QStringLiteral("line %1: \"%2\" is no setting written key = value").arg(number).arg(line.left(60));
            continue;
        }
        const QString key = line.left(equals).trimmed();
        if (!inSection)
            problems << QStringLiteral("line %1: the key \"%2\" stands outside any section (write it under [update])")
                            .arg(number)
                            .arg(key.left(60));
        else if (section == QLatin1String("update") && key != QLatin1String("url"))
            problems << QStringLiteral("line %1: unknown key \"%2\" in [update] (the only one is url)").arg(number).arg(key.left(60));
    }
    return problems;
}

} // namespace

QString UpdateSettings::defaultUrl()
{
    return QStringLiteral("https://www.brightstarlottery.it/STORICO_ESTRAZIONI_LOTTO/storico.zip");
}

QString UpdateSettings::settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quintavio/archive.conf");
}

QString UpdateSettings::validatorsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/quintavio/archive-update.conf");
}

QUrl UpdateSettings::parseUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        throw InputError(QStringLiteral("\"%1\" is not an address (%2)").arg(text, url.errorString()));
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        throw InputError(QStringLiteral("\"%1\" is not an https:// or http:// address").arg(text));
    if (url.host().isEmpty())
        throw InputError(QStringLiteral("\"%1\" names no host").arg(text));
    return url;
}

QUrl UpdateSettings::configuredUrl()
{
    const QString path = settingsPath();
    if (!QFileInfo::exists(path))
        return QUrl(defaultUrl());
    // A settings file that cannot be read is said so: the official address in its place
    // would fetch what the user did not ask for.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read the settings file %1: %2.")
                        .arg(QDir::toNativeSeparators(path), QFileInfo(path).isDir() ? QStringLiteral("it is a folder")
                                                                                        : file.errorString()));
    const QStringList unknown = unknownSettings(file.read(kLargestSettingsFile + 1));
    if (file.size() > kLargestSettingsFile)
        throw Error(QStringLiteral("The settings file %1 is larger than %2 bytes: it is no settings file of the "
                                   "update; nothing was downloaded.")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(kLargestSettingsFile));
    file.close();
    if (!unknown.isEmpty())
        throw Error(QStringLiteral("The settings file %1 holds what the update does not understand, so it did not "
                                   "run: %2. The file holds one section, [update], with one key, url = ADDRESS.")
                        .arg(QDir::toNativeSeparators(path), unknown.join(QStringLiteral("; "))));
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("Cannot read the settings file %1.").arg(QDir::toNativeSeparators(path)));
    const QString text = settingText(settings.value(kUrlKey)).trimmed();
    if (text.isEmpty())
        return QUrl(defaultUrl());
    // A bad setting is no input typed now: it ends the update as an error, not a refusal.
    try {
        return parseUrl(text);
    } catch (const InputError &e) {
        throw Error(QStringLiteral("The setting url in %1: %2.").arg(QDir::toNativeSeparators(path), e.message()));
    }
}

Validators UpdateSettings::remembered(const QUrl &url, const QString &archive)
{
    const QString path = validatorsPath();
    if (archive.isEmpty() || !QFileInfo::exists(path))
        return {};
    QSettings stored(path, QSettings::IniFormat);
    if (stored.value(QStringLiteral("url")).toString() != url.toString(QUrl::FullyEncoded)
        || stored.value(QStringLiteral("archive")).toString() != archive)
        return {};
    // A damaged or edited file may hold anything: only valid header text is sent.
    return Validators{stored.value(QStringLiteral("etag")).toString().toUtf8(),
                      stored.value(QStringLiteral("last-modified")).toString().toUtf8()}
        .headerSafe();
}

bool UpdateSettings::remember(const QUrl &url, const QString &archive, const Validators &validators)
{
    const QString path = validatorsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings stored(path, QSettings::IniFormat);
    stored.clear();
    const Validators safe = validators.headerSafe();
    if (!safe.isEmpty()) {
        stored.setValue(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
        stored.setValue(QStringLiteral("archive"), archive);
        stored.setValue(QStringLiteral("etag"), QString::fromLatin1(safe.etag));
        stored.setValue(QStringLiteral("last-modified"), QString::fromLatin1(safe.lastModified));
    }
    stored.sync();
    return stored.status() == QSettings::NoError;
}

} // namespace quintavio
