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

// QSettings reads an unquoted value with commas as a list; an address may hold commas.
QString settingText(const QVariant &value)
{
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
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
    file.close();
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
