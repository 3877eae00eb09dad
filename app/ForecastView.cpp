#include "app/ForecastView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/ItalianMessages.h"
#include "app/StatsControls.h"
#include "common/InputError.h"
#include "diary/ForecastDiary.h"
#include "stats/ForecastCheck.h"
#include "stats/ForecastColpi.h"
#include "stats/PrizeTable.h"
#include "stats/TypedInput.h"
#include "stats/WinChance.h"

#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quintavio {

std::vector<int> parseTypedWheels(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    try {
        return stats::parseTypedWheels({text});
    } catch (const stats::TypedInputError &error) {
        throw InputError(QStringLiteral("\"%1\" non è una ruota.").arg(error.typed()));
    }
}

ForecastView::ForecastView(QWidget *parent)
    : StatsView(parent)
    , m_numbers(new QLineEdit(this))
    , m_wheels(new QLineEdit(QStringLiteral("TT"), this))
    , m_colpi(new QSpinBox(this))
    , m_stake(new QDoubleSpinBox(this))
    , m_summary(new QLabel(this))
    , m_table(new FigureTable(this))
{
    m_numbers->setObjectName(QLatin1String(control::forecastNumbers));
    m_wheels->setObjectName(QLatin1String(control::forecastWheels));
    m_colpi->setObjectName(QLatin1String(control::forecastColpi));
    m_stake->setObjectName(QLatin1String(control::forecastStake));
    m_summary->setObjectName(QLatin1String(control::forecastSummary));
    m_numbers->setPlaceholderText(QStringLiteral("da 1 a 10 numeri, per esempio 12 34 56"));
    m_wheels->setToolTip(QStringLiteral("Codici o nomi delle ruote (BA, Napoli, RN ...), TT per le dieci"));
    m_colpi->setRange(1, 999);
    m_colpi->setValue(9);
    m_stake->setRange(0, 10000);
    m_stake->setDecimals(2);
    m_stake->setValue(1);
    m_stake->setSuffix(QStringLiteral(" €"));
    auto *fromBoxes = new QPushButton(QStringLiteral("Dagli &evidenziatori"), this);
    fromBoxes->setObjectName(QLatin1String(control::forecastFromHighlighters));
    auto *check = new QPushButton(QStringLiteral("&Verifica"), this);
    check->setObjectName(QLatin1String(control::forecastCheck));
    check->setDefault(true);
    auto *addToDiary = new QPushButton(QStringLiteral("&Aggiungi al diario"), this);
    addToDiary->setObjectName(QLatin1String(control::forecastAddToDiary));
    addToDiary->setToolTip(QStringLiteral("Tiene la previsione mostrata nel diario (vista Diario): ogni sorte a questa "
                                          "posta, dal colpo dopo l'estrazione mostrata"));
    m_summary->setWordWrap(true);
    m_table->figures()->setHeaders({QStringLiteral("Sorte"), QStringLiteral("Esito"), QStringLiteral("Colpo"),
                                    QStringLiteral("Data"), QStringLiteral("Ruote"), QStringLiteral("Numeri usciti"),
                                    QStringLiteral("Vincita lorda"), QStringLiteral("Prob. di vincere")});
    auto *numbersRow = new QHBoxLayout;
    numbersRow->addWidget(m_numbers, 1);
    numbersRow->addWidget(fromBoxes);
    auto *form = new QFormLayout;
    auto *numbersLabel = new QLabel(QStringLiteral("&Numeri:"), this);
    numbersLabel->setBuddy(m_numbers);
    form->addRow(numbersLabel, numbersRow);
    // "Aggiungi al diario" beside the wheels, so that the view stays as narrow as the others.
    auto *wheelsRow = new QHBoxLayout;
    wheelsRow->addWidget(m_wheels, 1);
    wheelsRow->addWidget(addToDiary);
    auto *wheelsLabel = new QLabel(QStringLiteral("&Ruote:"), this);
    wheelsLabel->setBuddy(m_wheels);
    form->addRow(wheelsLabel, wheelsRow);
    auto *playRow = new QHBoxLayout;
    playRow->addWidget(m_colpi);
    playRow->addWidget(new QLabel(QStringLiteral("Posta per sorte:"), this));
    playRow->addWidget(m_stake);
    playRow->addStretch();
    playRow->addWidget(check);
    auto *colpiLabel = new QLabel(QStringLiteral("&Colpi:"), this);
    colpiLabel->setBuddy(m_colpi);
    form->addRow(colpiLabel, playRow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_summary);
    layout->addWidget(m_table);
    connect(fromBoxes, &QPushButton::clicked, this, &ForecastView::takeHighlighters);
    connect(check, &QPushButton::clicked, this, &StatsView::optionsChanged);
    connect(addToDiary, &QPushButton::clicked, this, &ForecastView::addToDiary);
    for (QLineEdit *edit : {m_numbers, m_wheels})
        connect(edit, &QLineEdit::returnPressed, this, &StatsView::optionsChanged);
    connect(m_table, &FigureTable::rowActivated, this, [this](const FigureRow &row) {
        if (row.drawIndex >= 0)
            Q_EMIT drawPicked(row.drawIndex);
    });
}

void ForecastView::takeHighlighters()
{
    if (!m_highlighters)
        return;
    QStringList numbers;
    for (const QString &text : m_highlighters()) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= highestNumber && !numbers.contains(QString::number(n)) && numbers.size() < 10)
            numbers << QString::number(n);
    }
    m_numbers->setText(numbers.join(QLatin1Char(' ')));
    Q_EMIT optionsChanged();
}

void ForecastView::setForecast(const QString &numbers, const QString &wheels, int colpi)
{
    m_numbers->setText(numbers);
    m_wheels->setText(wheels);
    m_colpi->setValue(colpi);
    Q_EMIT optionsChanged();
}

stats::Forecast ForecastView::readForecast(const StatsState &state) const
{
    stats::Forecast forecast;
    static const QRegularExpression separators(QStringLiteral("[\\s,;-]+"));
    QString problem;
    for (const QString &word : m_numbers->text().split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        forecast.numbers.push_back(word.toInt(&ok));
        if (!ok)
            problem = QStringLiteral("\"%1\" non è un numero.").arg(word);
    }
    try {
        forecast.wheels = parseTypedWheels(m_wheels->text());
    } catch (const InputError &error) {
        problem = error.message();
    }
    forecast.after = state.period().until;
    forecast.draws = m_colpi->value();
    if (forecast.numbers.empty())
        throw InputError(QStringLiteral("Scrivere i numeri da verificare, o prenderli dagli evidenziatori."));
    if (!problem.isEmpty())
        throw InputError(problem);
    try {
        stats::refuseUncheckableForecast(forecast);
    } catch (const InputError &) {
        throw InputError(italianForecastRefusal(forecast));
    }
    return forecast;
}

namespace {

// The line above the table: what is played, from which draw, and how many colpi were
// examined.
QString forecastSummary(const QString &numbersTyped, const stats::Forecast &forecast,
                        const stats::ForecastOutcome &outcome, const stats::History &draws,
                        const std::vector<int> &colpoDraws)
{
    QStringList wheelNames;
    for (int wheel : outcome.wheels)
        wheelNames << stats::wheelCode(wheel);
    return QStringLiteral("%1 su %2 per %3 colpi dal %4: esaminati %5 colpi%6.")
        .arg(numbersTyped.simplified(), wheelNames.join(QLatin1Char(' ')))
        .arg(forecast.draws)
        .arg(colpoDraws.empty() ? QStringLiteral("—") : shortDate(draws[size_t(colpoDraws.front())].date))
        .arg(outcome.checked)
        .arg(outcome.lastChecked.isValid() ? QStringLiteral(" fino al %1").arg(shortDate(outcome.lastChecked)) : QString());
}

// One row for each hit of a sorte (its colpo, date, wheels, numbers and gross win), or one
// saying it did not come out; each with a fair draw's chance of the sorte within the colpi.
std::vector<FigureRow> forecastRows(const stats::Forecast &forecast, const stats::ForecastOutcome &outcome,
                                    const std::vector<int> &colpoDraws, long long stakeCents)
{
    std::vector<FigureRow> rows;
    for (const stats::SorteOutcome &sorte : outcome.sorti) {
        const QString name = stats::sorteName(sorte.sorte);
        // The chance that a fair draw gives the sorte at least once within the colpi.
        const double chance = stats::winChanceWithin(stats::sorteWinChance(int(forecast.numbers.size()), sorte.sorte),
                                                     int(outcome.wheels.size()), forecast.draws);
        FigureCell chanceShown = textCell(percentText(chance));
        chanceShown.sortValue = chance;
        if (sorte.hits.empty()) {
            FigureRow row;
            row.cells = {textCell(name),
                         textCell(sorte.status == stats::SorteStatus::Open ? QStringLiteral("in corso")
                                                                           : QStringLiteral("non uscito")),
                         textCell(QString()), textCell(QString()), textCell(QString()), textCell(QString()),
                         textCell(QString()), chanceShown};
            rows.push_back(std::move(row));
            continue;
        }
        for (const stats::SorteHit &hit : sorte.hits) {
            QStringList wheels, numbers;
            for (const stats::WheelHit &w : hit.wheels)
                wheels << stats::wheelCode(w.wheel);
            for (int n : hit.numbers())
                numbers << QString::number(n);
            // At the prizes of the draw's date; a draw before the prize table shows no win.
            const stats::PrizeRates *rates = stats::prizeRatesOn(hit.date());
            const long long win = rates ? stats::grossWinCents(*rates, sorte.sorte, stakeCents, int(forecast.numbers.size()),
                                                               int(outcome.wheels.size()), hit.combinationsOut(sorte.sorte))
                                        : 0;
            FigureRow row;
            row.drawIndex = hit.colpo >= 1 && hit.colpo <= int(colpoDraws.size()) ? colpoDraws[size_t(hit.colpo - 1)] : -1;
            FigureCell date = textCell(shortDate(hit.date()));
            date.sortValue = hit.date();
            FigureCell money = realCell(win / 100.0, 2);
            money.text = rates ? money.text + QStringLiteral(" €") : QStringLiteral("—");
            row.cells = {textCell(name), textCell(QStringLiteral("vinto")), numberCell(hit.colpo), date,
                         textCell(wheels.join(QLatin1Char(' '))), textCell(numbers.join(QLatin1Char(' '))), money,
                         chanceShown};
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace

// Reads the fields, follows the forecast through the draws after the state, and shows
// what came out.
void ForecastView::showState(const StatsState &state)
{
    m_state = &state;
    stats::Forecast forecast;
    try {
        forecast = readForecast(state);
    } catch (const InputError &error) {
        m_summary->setText(error.message());
        m_table->setRows({});
        return;
    }
    const stats::History &draws = state.history->draws;
    const stats::ForecastOutcome outcome = stats::checkForecast(draws, forecast, true);
    const std::vector<int> colpi = stats::colpoDraws(draws, state.lastCounted(), outcome.wheels, forecast.draws);
    m_summary->setText(forecastSummary(m_numbers->text(), forecast, outcome, draws, colpi));
    m_table->setRows(forecastRows(forecast, outcome, colpi, qRound64(m_stake->value() * 100)));
}

void ForecastView::addToDiary()
{
    const auto refuse = [this](const QString &why) { m_summary->setText(QStringLiteral("Non aggiunta al diario: %1").arg(why)); };
    if (!m_state || !m_state->isValid()) {
        refuse(QStringLiteral("nessuna estrazione mostrata da cui partire."));
        return;
    }
    stats::Forecast forecast;
    try {
        forecast = readForecast(*m_state);
    } catch (const InputError &error) {
        refuse(error.message());
        return;
    }
    const long long stake = qRound64(m_stake->value() * 100);
    if (stake <= 0) {
        refuse(QStringLiteral("la posta per sorte dev'essere più di 0 €."));
        return;
    }
    DiaryEntry entry;
    entry.created = QDateTime::currentDateTimeUtc();
    entry.numbers = forecast.numbers;
    std::sort(entry.numbers.begin(), entry.numbers.end());
    entry.wheels = forecast.wheels;
    entry.colpi = forecast.draws;
    entry.after = forecast.after;
    QStringList sorti;
    for (int sorte = 1; sorte <= std::min<int>(int(entry.numbers.size()), 5); ++sorte) {
        entry.stakes[sorte] = stake;
        sorti << stats::sorteName(sorte);
    }
    if (!stats::prizeRatesOn(entry.after.addDays(1))) {
        refuse(QStringLiteral("per le estrazioni dopo il %1 non ci sono i premi.").arg(shortDate(entry.after)));
        return;
    }
    qint64 id = 0;
    try {
        ForecastDiary diary;
        id = diary.add(entry);
    } catch (const Error &error) {
        refuse(QStringLiteral("il diario non si può scrivere, e nulla di ciò che tiene è perso (%1).").arg(error.message()));
        return;
    }
    QStringList played, wheelNames;
    for (int n : entry.numbers)
        played << QString::number(n);
    for (int wheel : stats::playedWheels(entry.wheels))
        wheelNames << stats::wheelCode(wheel);
    m_summary->setText(QStringLiteral("Aggiunta al diario come previsione n. %1: %2 su %3 per %4 colpi dalla prima "
                                      "estrazione dopo il %5, %6 a colpo per %7.")
                           .arg(id)
                           .arg(played.join(QLatin1Char(' ')), wheelNames.join(QLatin1Char(' ')))
                           .arg(entry.colpi)
                           .arg(shortDate(entry.after),
                                QLocale(QLocale::Italian, QLocale::Italy).toString(stake / 100.0, 'f', 2) + QStringLiteral(" €"),
                                sorti.join(QStringLiteral(", "))));
    Q_EMIT diaryChanged();
}

void ForecastView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("verifica/numeri"), m_numbers->text());
    settings.setValue(QStringLiteral("verifica/ruote"), m_wheels->text());
    settings.setValue(QStringLiteral("verifica/colpi"), m_colpi->value());
    settings.setValue(QStringLiteral("verifica/posta"), m_stake->value());
}

void ForecastView::loadOptions(const QSettings &settings)
{
    m_numbers->setText(settings.value(QStringLiteral("verifica/numeri")).toString());
    m_wheels->setText(settings.value(QStringLiteral("verifica/ruote"), QStringLiteral("TT")).toString());
    m_colpi->setValue(settings.value(QStringLiteral("verifica/colpi"), 9).toInt());
    m_stake->setValue(settings.value(QStringLiteral("verifica/posta"), 1.0).toDouble());
}

} // namespace quintavio
