#include "app/ItalianMessages.h"

#include "common/Wheels.h"
#include "common/WholeFile.h"
#include "stats/ForecastCheck.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>

namespace quintavio {

QString italianFileReason(const QString &systemReason)
{
    if (saysDiskFull(systemReason))
        return QStringLiteral("il disco è pieno");
    struct Known
    {
        int code;
        const char *italian;
    };
    static const Known known[] = {
        {EFBIG, "il file supera la dimensione massima consentita"},
        {EACCES, "non si ha il permesso di scrivere lì"},
        {EPERM, "non si ha il permesso di scrivere lì"},
        {EROFS, "il disco è di sola lettura"},
        {ENOENT, "la cartella non esiste"},
        {ENOTDIR, "una parte del percorso non è una cartella"},
        {EISDIR, "il nome è quello di una cartella"},
        {ENAMETOOLONG, "il nome è troppo lungo"},
        {EIO, "errore di lettura o scrittura sul disco"},
    };
    for (const Known &k : known) {
        if (systemReason == qt_error_string(k.code))
            return QString::fromUtf8(k.italian);
    }
    if (systemReason.isEmpty())
        return QStringLiteral("errore del sistema");
    return QStringLiteral("errore del sistema (%1)").arg(systemReason);
}

QString notSavedMessage(const QString &path, const QString &systemReason)
{
    return QStringLiteral("Il file \"%1\" non è stato salvato: %2.")
        .arg(QDir::toNativeSeparators(path), italianFileReason(systemReason));
}

QString italianNumbersProblem(const std::vector<int> &numbers, int most)
{
    if (numbers.empty())
        return QStringLiteral("Nessun numero: scriverne da 1 a %1, ciascuno da 1 a 90.").arg(most);
    if (int(numbers.size()) > most)
        return QStringLiteral("%1 numeri sono troppi: al massimo %2.").arg(numbers.size()).arg(most);
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        if (*it < 1 || *it > highestNumber)
            return QStringLiteral("Il numero %1 non è tra 1 e 90.").arg(*it);
        if (std::find(numbers.begin(), it, *it) != it)
            return QStringLiteral("Il numero %1 è scritto due volte.").arg(*it);
    }
    return {};
}

QString italianCombinationRefusal(const QString &typed, int most)
{
    // The numbers as the library reads them: digits, between blanks, commas or dashes.
    static const QRegularExpression separators(QStringLiteral("[\\s,-]+"));
    std::vector<int> numbers;
    for (const QString &word : typed.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = word.toInt(&ok);
        if (!ok || !std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return QStringLiteral("\"%1\" non è un numero da 1 a 90.").arg(word);
        numbers.push_back(n);
    }
    const QString problem = italianNumbersProblem(numbers, most);
    if (!problem.isEmpty())
        return problem;
    return QStringLiteral("\"%1\" non si legge: scrivere i numeri da 1 a 90 separati da spazi, virgole o trattini.")
        .arg(typed.trimmed());
}

QString italianForecastRefusal(const stats::Forecast &forecast)
{
    const QString numbers = italianNumbersProblem(forecast.numbers, 10);
    if (!numbers.isEmpty())
        return numbers;
    if (forecast.wheels.empty())
        return QStringLiteral("Nessuna ruota: scrivere i codici o i nomi delle ruote (TT per le dieci).");
    if (!forecast.after.isValid())
        return QStringLiteral("Manca l'estrazione da cui seguire i colpi.");
    if (forecast.draws < 1)
        return QStringLiteral("I colpi da seguire devono essere almeno 1.");
    return QStringLiteral("Questa previsione non si può verificare: controllare numeri, ruote e colpi.");
}

} // namespace quintavio
