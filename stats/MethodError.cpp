#include "stats/MethodError.h"

#include <array>

namespace quintavio::stats {

namespace {

struct Wording
{
    MethodError::Kind kind;
    const char *english;
    const char *italian; // UTF-8
};

// Every message in both languages. %1, %2 ... are the error's arguments, %F what was found
// instead (quoted, or the end of the line).
const std::array kWordings{
    Wording{MethodError::Kind::NotUtf8, "the text is not UTF-8", "il testo non è UTF-8"},
    Wording{MethodError::Kind::ExpectedKey,
            "expected a key and \":\" (metodo, numeri, sorte, ruote, colpi, casi, condizione, mese), a comment "
            "starting with # or a blank line, but found %F",
            "attesa una chiave e \":\" (metodo, numeri, sorte, ruote, colpi, casi, condizione, mese), un commento "
            "che inizia con # o una riga vuota, trovato %F"},
    Wording{MethodError::Kind::UnknownKey,
            "unknown key \"%1\": expected metodo, numeri, sorte, ruote, colpi, casi, condizione or mese",
            "chiave \"%1\" sconosciuta: attesa metodo, numeri, sorte, ruote, colpi, casi, condizione o mese"},
    Wording{MethodError::Kind::RepeatedKey, "the key \"%1\" is given twice (first on line %2)",
            "la chiave \"%1\" compare due volte (la prima alla riga %2)"},
    Wording{MethodError::Kind::MissingKey, "the key \"%1\" is missing: metodo, numeri, sorte, ruote and colpi are "
                                           "required",
            "manca la chiave \"%1\": metodo, numeri, sorte, ruote e colpi sono obbligatorie"},
    Wording{MethodError::Kind::EmptyValue, "expected a value after \"%1:\"", "atteso un valore dopo \"%1:\""},
    Wording{MethodError::Kind::UnexpectedCharacter,
            "unexpected character \"%1\": expected numbers, wheel positions, functions, + - * ( ) , and comparisons",
            "carattere \"%1\" inatteso: attesi numeri, posizioni delle ruote, funzioni, + - * ( ) , e confronti"},
    Wording{MethodError::Kind::ExpectedTerm,
            "expected a number, a wheel position (BA1 .. VE5, RN1 .. RN5), a function (diam, dist, fig, cad), a "
            "name or \"(\", but found %F",
            "atteso un numero, una posizione di ruota (BA1 .. VE5, RN1 .. RN5), una funzione (diam, dist, fig, "
            "cad), un nome o \"(\", trovato %F"},
    Wording{MethodError::Kind::ExpectedClosing, "expected \")\" but found %F", "attesa \")\", trovato %F"},
    Wording{MethodError::Kind::ExpectedArgument, "expected \",\" or \")\" in the arguments of %1, but found %F",
            "attesa \",\" o \")\" negli argomenti di %1, trovato %F"},
    Wording{MethodError::Kind::ArgumentCount, "%1 takes %2 argument(s)", "%1 vuole %2 argomento/i"},
    Wording{MethodError::Kind::UnknownFunction, "unknown function \"%1\": expected diam, dist, fig or cad",
            "funzione \"%1\" sconosciuta: attesa diam, dist, fig o cad"},
    Wording{MethodError::Kind::ExpectedOpening, "expected \"(\" after %1, but found %F",
            "attesa \"(\" dopo %1, trovato %F"},
    Wording{MethodError::Kind::BadPosition, "\"%1\": a wheel's positions go from 1 to 5",
            "\"%1\": le posizioni di una ruota vanno da 1 a 5"},
    Wording{MethodError::Kind::NumberTooLong, "the number %1 is too long: at most 9 digits",
            "il numero %1 è troppo lungo: al massimo 9 cifre"},
    Wording{MethodError::Kind::ExpectedComparison, "expected a comparison (=, <>, <, >, <=, >=) but found %F",
            "atteso un confronto (=, <>, <, >, <=, >=), trovato %F"},
    Wording{MethodError::Kind::ExpectedNumbersEnd,
            "expected +, -, *, \",\" before the next number, or the end of the line, but found %F",
            "atteso +, -, *, \",\" prima del numero seguente, o la fine della riga, trovato %F"},
    Wording{MethodError::Kind::ExpectedConditionEnd,
            "expected +, -, *, \"e\", \"o\" or the end of the line, but found %F",
            "atteso +, -, *, \"e\", \"o\" o la fine della riga, trovato %F"},
    Wording{MethodError::Kind::SecondName, "only one name can vary: \"%2\" is already used, found \"%1\"",
            "un solo nome può variare: è già usato \"%2\", trovato \"%1\""},
    Wording{MethodError::Kind::ReservedName, "\"%1\" joins comparisons (e: and, o: or) and cannot be a value",
            "\"%1\" unisce i confronti (e, o) e non può essere un valore"},
    Wording{MethodError::Kind::UnknownSorte, "unknown sorte \"%1\": expected estratto, ambo, terno, quaterna or "
                                             "cinquina",
            "sorte \"%1\" sconosciuta: attesa estratto, ambo, terno, quaterna o cinquina"},
    Wording{MethodError::Kind::UnknownWheel,
            "unknown wheel \"%1\": expected BA CA FI GE MI NA PA RM TO VE, RN (the national wheel) or TT (Tutte), "
            "or their names",
            "ruota \"%1\" sconosciuta: attesa BA CA FI GE MI NA PA RM TO VE, RN (la nazionale) o TT (Tutte), o i "
            "loro nomi"},
    Wording{MethodError::Kind::NoWheels, "expected one or more wheels after \"%1:\", separated by commas",
            "attese una o più ruote dopo \"%1:\", separate da virgole"},
    Wording{MethodError::Kind::BadWholeNumber, "%1: \"%2\" is not a whole number from %3 to %4",
            "%1: \"%2\" non è un numero intero da %3 a %4"},
    Wording{MethodError::Kind::TooFewNumbers, "the sorte %1 needs at least %2 numbers, and numeri gives %3",
            "la sorte %1 vuole almeno %2 numeri, e numeri ne dà %3"},
    Wording{MethodError::Kind::TooManyNumbers, "numeri gives %1 numbers: at most %2 can be played",
            "numeri dà %1 numeri: se ne giocano al massimo %2"},
    Wording{MethodError::Kind::TooDeep, "parentheses and functions nested more than %1 deep",
            "parentesi e funzioni annidate oltre %1 livelli"},
    Wording{MethodError::Kind::ControlCharacter,
            "the control character %1 has no place in a method: words are separated by spaces or tabs",
            "il carattere di controllo %1 non ha posto in un metodo: le parole si separano con spazi o tabulazioni"},
    Wording{MethodError::Kind::WheelWithoutPosition,
            "\"%1\" is a wheel, not a number: write one of its positions, %11 .. %15",
            "\"%1\" è una ruota, non un numero: indicane una posizione, da %11 a %15"},
};

QString reason(MethodError::Kind kind, const QStringList &arguments, const QString &foundText, bool italian)
{
    for (const Wording &w : kWordings) {
        if (w.kind != kind)
            continue;
        const QString wording = italian ? QString::fromUtf8(w.italian) : QString::fromLatin1(w.english);
        const QString found = foundText.isEmpty()
                                  ? (italian ? QStringLiteral("la fine della riga") : QStringLiteral("the end of the line"))
                                  : QStringLiteral("\"%1\"").arg(foundText);
        // One pass, so that a placeholder inside the user's own text stays as written.
        QString text;
        for (qsizetype i = 0; i < wording.size(); ++i) {
            const QChar next = i + 1 < wording.size() ? wording[i + 1] : QChar();
            if (wording[i] == QLatin1Char('%') && next == QLatin1Char('F')) {
                text += found;
                ++i;
            } else if (wording[i] == QLatin1Char('%') && next.isDigit()) {
                text += arguments.value(next.digitValue() - 1);
                ++i;
            } else {
                text += wording[i];
            }
        }
        return text;
    }
    return {};
}

QString englishText(int line, int column, const QString &reason)
{
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(reason);
}

} // namespace

MethodError::MethodError(int line, int column, Kind kind, QStringList arguments, QString found)
    : InputError(englishText(line, column, reason(kind, arguments, found, false)))
    , m_line(line)
    , m_column(column)
    , m_kind(kind)
    , m_arguments(std::move(arguments))
    , m_found(std::move(found))
{
}

QString MethodError::englishReason() const
{
    return reason(m_kind, m_arguments, m_found, false);
}

QString MethodError::italianReason() const
{
    return reason(m_kind, m_arguments, m_found, true);
}

QString MethodError::english() const
{
    return message();
}

QString MethodError::italian() const
{
    return QStringLiteral("riga %1, colonna %2: %3").arg(m_line).arg(m_column).arg(italianReason());
}

} // namespace quintavio::stats
