#include "app/DiaryView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "common/Error.h"
#include "diary/DiaryFollowing.h"
#include "diary/ForecastDiary.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace quintavio {

namespace {

QString euros(double cents)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(cents / 100.0, 'f', 2) + QStringLiteral(" €");
}

FigureCell moneyCell(long long cents)
{
    FigureCell cell = realCell(double(cents) / 100.0, 2);
    cell.text = euros(double(cents));
    return cell;
}

QString joinedNumbers(const std::vector<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(' '));
}

QString wheelCodes(const std::vector<int> &wheels)
{
    QStringList codes;
    for (int w : wheels)
        codes << stats::wheelCode(w);
    return codes.join(QLatin1Char(' '));
}

QString statusText(const DiarySorteLine &line)
{
    switch (line.status) {
    case stats::SorteStatus::Won:
        return QStringLiteral("vinto");
    case stats::SorteStatus::Lost:
        return QStringLiteral("perso");
    case stats::SorteStatus::Open:
        break;
    }
    return line.colpiLeft == 1 ? QStringLiteral("in corso, 1 colpo da giocare")
                               : QStringLiteral("in corso, %1 colpi da giocare").arg(line.colpiLeft);
}

} // namespace

DiaryView::DiaryView(QWidget *parent)
    : StatsView(parent)
    , m_summary(new QLabel(this))
    , m_table(new FigureTable(this))
{
    m_summary->setObjectName(QLatin1String(control::diarySummary));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_table->figures()->setHeaders({QStringLiteral("N."), QStringLiteral("Creata"), QStringLiteral("Numeri"),
                                    QStringLiteral("Ruote"), QStringLiteral("Sorte"), QStringLiteral("Colpi"),
                                    QStringLiteral("Posta"), QStringLiteral("Esito"), QStringLiteral("Colpo"),
                                    QStringLiteral("Data"), QStringLiteral("Ruote vincenti"),
                                    QStringLiteral("Vincita lorda"), QStringLiteral("Netta")});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_table);
}

void DiaryView::showState(const StatsState &state)
{
    std::vector<DiaryEntry> entries;
    QString path;
    try {
        ForecastDiary diary;
        path = diary.path();
        entries = diary.entries();
    } catch (const Error &error) {
        m_summary->setText(QStringLiteral("Il diario non si può leggere, e resta com'è: %1").arg(error.message()).toHtmlEscaped());
        m_table->setRows({});
        return;
    }
    if (entries.empty()) {
        m_summary->setText(QStringLiteral("Il diario (%1) non ha previsioni: \"Aggiungi al diario\" nella vista Verifica "
                                          "vi tiene quella mostrata.")
                               .arg(path)
                               .toHtmlEscaped());
        m_table->setRows({});
        return;
    }
    // The draws up to the state shown: what lies after it is not yet known here.
    const stats::History &all = state.history->draws;
    const stats::History known(all.begin(), all.begin() + std::max(0, state.lastCounted() + 1));
    const std::vector<DiarySorteLine> lines = followDiary(known, entries);
    std::vector<FigureRow> rows;
    for (const DiarySorteLine &line : lines) {
        const DiaryEntry &entry = *line.entry;
        const bool won = line.status == stats::SorteStatus::Won;
        FigureCell created = textCell(shortDate(entry.created.toLocalTime().date()));
        created.sortValue = entry.created;
        FigureCell hitDate = textCell(won ? shortDate(line.hitDate) : QString());
        hitDate.sortValue = line.hitDate;
        FigureRow row;
        row.cells = {numberCell(entry.id),
                     created,
                     textCell(joinedNumbers(entry.numbers)),
                     textCell(wheelCodes(entry.wheels)),
                     textCell(stats::sorteName(line.sorte)),
                     numberCell(entry.colpi),
                     moneyCell(line.play.stakeCents),
                     textCell(statusText(line)),
                     won ? numberCell(line.colpo) : textCell(QString()),
                     hitDate,
                     textCell(line.hitWheels),
                     won ? moneyCell(line.gross) : textCell(QString()),
                     won ? moneyCell(line.net) : textCell(QString())};
        rows.push_back(std::move(row));
    }
    const DiaryBalance balance = diaryBalance(lines);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QString text = QStringLiteral("%1 previsioni, %2 sorti giocate fino all'estrazione mostrata. Giocati %3 (ogni sorte "
                                  "a ogni colpo fino alla vincita o all'ultimo colpo); vinti %4 lordi, %5 netti; saldo "
                                  "%6.<br>")
                       .arg(entries.size())
                       .arg(lines.size())
                       .arg(euros(double(balance.staked)), euros(double(balance.gross)), euros(double(balance.net)),
                            euros(double(balance.net - balance.staked)));
    text += QStringLiteral("Un'estrazione equa, stesse previsioni e colpi, dà in media %1 lordi. ")
                .arg(euros(std::round(balance.fairMean)));
    text += balance.gross > 0
                ? QStringLiteral("Probabilità di vincere almeno %1 per puro caso: %2 (simulazione di %3 giri).")
                      .arg(euros(double(balance.gross)), percentText(balance.chance), italian.toString(diaryLedgerRounds))
                : QStringLiteral("Nulla vinto: il puro caso fa almeno altrettanto ogni volta.");
    m_summary->setText(text);
    m_table->setRows(std::move(rows));
}

} // namespace quintavio
