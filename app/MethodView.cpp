#include "app/MethodView.h"

#include "app/ColpoChart.h"
#include "app/ControlNames.h"
#include "app/DecadeChart.h"
#include "app/FigureTable.h"
#include "app/MethodEditor.h"
#include "app/StatsControls.h"
#include "app/StatsHistory.h"
#include "common/InputError.h"
#include "stats/ForecastCheck.h"
#include "stats/TypedInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace quintavio {

namespace {

QString italianNumber(double value, int decimals)
{
    return std::isnan(value) ? QStringLiteral("—") : QLocale(QLocale::Italian).toString(value, 'f', decimals);
}

QString italianCount(long long value)
{
    return QLocale(QLocale::Italian).toString(value);
}

QString italianPercent(double rate)
{
    return std::isnan(rate) ? QStringLiteral("—") : italianNumber(100 * rate, 2) + QLatin1Char('%');
}

QString italianZ(double z)
{
    if (std::isnan(z))
        return QStringLiteral("—");
    return (z >= 0 ? QStringLiteral("+") : QString()) + italianNumber(z, 2);
}

QString joined(const std::vector<int> &values, QChar separator, bool wheels)
{
    QStringList parts;
    for (int v : values)
        parts << (wheels ? stats::wheelCode(v) : QString::number(v));
    return parts.join(separator);
}

// The wheels played: "BA NA", or "TT (le dieci)".
QString playedWheels(const std::vector<int> &wheels)
{
    bool ten = wheels.size() == std::size_t(wheelCount);
    for (std::size_t i = 0; ten && i < wheels.size(); ++i)
        ten = wheels[i] == int(i);
    return ten ? QStringLiteral("TT (le dieci)") : joined(wheels, QLatin1Char(' '), true);
}

// A date of the period as typed: empty for the history's end, else a day or a year (its
// first day at the start of the period, its last at the end).
QDate periodDate(const QLineEdit *field, stats::BareYear bareYear, const QString &caption)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return {};
    try {
        return stats::parseTypedDate(text, bareYear);
    } catch (const InputError &) {
        throw InputError(QStringLiteral("%1: \"%2\" non è una data; scrivere GG/MM/AAAA, AAAA-MM-GG o un anno, "
                                        "o lasciare vuoto per tutto lo storico")
                             .arg(caption, text));
    }
}

} // namespace

MethodView::MethodView(QWidget *parent)
    : StatsView(parent)
    , m_editor(new MethodEditor(this))
    , m_from(new QLineEdit(this))
    , m_until(new QLineEdit(this))
    , m_checkKey(new QPushButton(QStringLiteral("Veri&fica"), this))
    , m_summary(new QLabel(this))
    , m_colpoChart(new ColpoChart(this))
    , m_decadeChart(new DecadeChart(this))
    , m_table(new FigureTable(this))
{
    m_from->setObjectName(QLatin1String(control::methodFrom));
    m_until->setObjectName(QLatin1String(control::methodUntil));
    m_checkKey->setObjectName(QLatin1String(control::methodCheck));
    m_summary->setObjectName(QLatin1String(control::methodSummary));
    m_colpoChart->setObjectName(QLatin1String(control::methodColpoChart));
    m_decadeChart->setObjectName(QLatin1String(control::methodDecadeChart));

    QHBoxLayout *keys = buildKeyRow();
    setUpFigures();
    layOut(keys);
    setFocusProxy(m_editor);
    connect(m_editor, &MethodEditor::methodOpened, this,
            [this] { clearFigures(QStringLiteral("Metodo aperto: premere Verifica (Ctrl+Invio).")); });
    clearFigures(QStringLiteral("Scrivere il metodo, o aprirne il file, e premere Verifica (Ctrl+Invio)."));
}

MethodView::~MethodView() = default;

// The editor's file bar, the period of the cases and Verifica, with their keys.
QHBoxLayout *MethodView::buildKeyRow()
{
    auto *openShortcut = new QShortcut(QKeySequence::Open, this);
    openShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(openShortcut, &QShortcut::activated, m_editor, &MethodEditor::openThroughDialog);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *checkShortcut = new QShortcut(keys, this);
        checkShortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(checkShortcut, &QShortcut::activated, this, &MethodView::checkMethod);
    }
    m_checkKey->setToolTip(QStringLiteral("Verifica il metodo sul periodo (Ctrl+Invio)"));
    connect(m_checkKey, &QPushButton::clicked, this, &MethodView::checkMethod);
    for (QLineEdit *field : {m_from, m_until}) {
        field->setPlaceholderText(field == m_from ? QStringLiteral("inizio") : QStringLiteral("fine"));
        field->setToolTip(QStringLiteral("GG/MM/AAAA, AAAA-MM-GG o un anno; vuoto: dall'inizio o fino alla fine "
                                         "dello storico"));
        // Room for a whole date with the field's frame and margins, whatever the font.
        const QFontMetrics metrics = field->fontMetrics();
        field->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00/00/00000")) + metrics.averageCharWidth() * 2);
        connect(field, &QLineEdit::returnPressed, this, &MethodView::checkMethod);
    }
    auto *fromLabel = new QLabel(QStringLiteral("Casi &dal"), this);
    fromLabel->setBuddy(m_from);
    auto *untilLabel = new QLabel(QStringLiteral("a&l"), this);
    untilLabel->setBuddy(m_until);
    auto *keys = new QHBoxLayout;
    keys->addWidget(m_editor->fileBar());
    keys->addStretch(1);
    keys->addWidget(fromLabel);
    keys->addWidget(m_from);
    keys->addWidget(untilLabel);
    keys->addWidget(m_until);
    keys->addWidget(m_checkKey);
    return keys;
}

// The summary of a check and the table of its cases.
void MethodView::setUpFigures()
{
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::RichText); // messages quoting what was typed are escaped
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_table->figures()->setHeaders({QStringLiteral("Estrazione"), QStringLiteral("Numeri"), QStringLiteral("Esito"),
                                    QStringLiteral("Colpo"), QStringLiteral("Data vincita"), QStringLiteral("Ruote"),
                                    QStringLiteral("Prob. a caso")});
    m_table->setToolTip(QStringLiteral("Doppio clic (o Invio) su un caso: il quadro estrazionale va alla sua estrazione"));
    connect(m_table, &FigureTable::rowActivated, this, [this](const FigureRow &row) {
        if (row.drawIndex >= 0)
            Q_EMIT drawPicked(row.drawIndex);
    });
}

// The keys on top; below, the editor (under its file's name) beside the figures, over the
// cases. The summary and the charts scroll together when the window is too small for
// them, rather than lie over each other.
void MethodView::layOut(QHBoxLayout *keys)
{
    auto *figures = new QWidget;
    auto *figureLayout = new QVBoxLayout(figures);
    figureLayout->setContentsMargins(0, 0, 0, 0);
    figureLayout->addWidget(m_summary);
    figureLayout->addWidget(m_colpoChart, 1);
    figureLayout->addWidget(m_decadeChart, 1);
    auto *figureSide = new QScrollArea(this);
    figureSide->setFrameShape(QFrame::NoFrame);
    figureSide->setWidgetResizable(true);
    figureSide->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figureSide->setWidget(figures);
    auto *upper = new QSplitter(Qt::Horizontal, this);
    upper->addWidget(m_editor);
    upper->addWidget(figureSide);
    upper->setStretchFactor(0, 2);
    upper->setStretchFactor(1, 3);
    auto *whole = new QSplitter(Qt::Vertical, this);
    whole->addWidget(upper);
    whole->addWidget(m_table);
    whole->setStretchFactor(0, 3);
    whole->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addWidget(whole, 1);
}

void MethodView::showState(const StatsState &state)
{
    m_history = state.history;
    const std::shared_ptr<const void> now = state.history ? state.history->indexed : nullptr;
    const bool sameHistory = !m_historySeen.owner_before(now) && !now.owner_before(m_historySeen);
    if (m_check && !sameHistory)
        checkMethod();
}

void MethodView::clearFigures(const QString &why)
{
    m_check.reset();
    m_summary->setText(why.toHtmlEscaped());
    m_colpoChart->setColpi({});
    m_decadeChart->setDecades({});
    m_table->setRows({});
}

std::optional<stats::Period> MethodView::readPeriod()
{
    stats::Period period;
    try {
        period.from = periodDate(m_from, stats::BareYear::FirstDay, QStringLiteral("Dal"));
        period.until = periodDate(m_until, stats::BareYear::LastDay, QStringLiteral("Al"));
    } catch (const InputError &error) {
        clearFigures(QString::fromUtf8(error.what()) + QLatin1Char('.'));
        return std::nullopt;
    }
    if (period.from.isValid() && period.until.isValid() && period.from > period.until) {
        clearFigures(QStringLiteral("Il periodo finisce prima di cominciare: %1 viene dopo %2.")
                         .arg(shortDate(period.from), shortDate(period.until)));
        return std::nullopt;
    }
    return period;
}

QString MethodView::historyProblem(const stats::Method &method) const
{
    if (!m_history || !m_history->problem.isEmpty() || m_history->draws.empty())
        return m_history && !m_history->problem.isEmpty() ? m_history->problem
                                                          : QStringLiteral("Nessuna estrazione nello storico.");
    if (method.readsNationalWheel() && !m_history->hasNationalWheel)
        return QStringLiteral("L'archivio non ha la ruota nazionale (nessuna tabella nazionale), che il metodo "
                              "legge o gioca. Importare di nuovo lo storico (\"quintavio-archive import FILE\") "
                              "la aggiunge.");
    return {};
}

void MethodView::checkMethod()
{
    const std::optional<stats::Method> method = m_editor->readMethod();
    if (!method) {
        clearFigures(QStringLiteral("Il metodo ha un errore: correggerlo e verificare di nuovo."));
        return;
    }
    if (!method->variableName.isEmpty()) {
        m_editor->moveCursorTo(method->variableLine, method->variableColumn);
        clearFigures(QStringLiteral("Il metodo usa il nome \"%1\" (riga %2, colonna %3): qui si verifica un metodo "
                                    "alla volta, con un numero al suo posto. Tutti i valori si provano dalla riga di "
                                    "comando: quintavio-archive method FILE --vary %1=1..90.")
                         .arg(method->variableName)
                         .arg(method->variableLine)
                         .arg(method->variableColumn));
        return;
    }
    const std::optional<stats::Period> period = readPeriod();
    if (!period)
        return;
    if (const QString problem = historyProblem(*method); !problem.isEmpty()) {
        clearFigures(problem);
        return;
    }

    stats::MethodCheck check = stats::MethodCheck::run(m_history->draws, *method, *period);
    m_historySeen = m_history->indexed;

    m_summary->setText(summaryText(*method, *period, check));
    m_colpoChart->setColpi(check.closedCases > 0 ? check.colpi : std::vector<stats::ColpoFigures>());
    m_decadeChart->setDecades(check.decades);

    showCases(*method, check);
    m_check = std::move(check);
}

// The summary above the charts: the method and its period, the cases, the wins beside a
// fair draw's, and a warning when cases share draws.
QString MethodView::summaryText(const stats::Method &method, const stats::Period &period,
                                const stats::MethodCheck &check) const
{
    // The period as the command line's heading gives it: within the history's dates.
    QDate from = period.from, until = period.until;
    if (!from.isValid() || from < m_history->draws.front().date)
        from = m_history->draws.front().date;
    if (!until.isValid() || until > m_history->draws.back().date)
        until = m_history->draws.back().date;
    QStringList lines;
    lines << QStringLiteral("<b>%1</b>: %2 su %3 per %4 colpi; casi dal %5 al %6.")
                 .arg(method.name.toHtmlEscaped(), stats::sorteName(method.sorte), playedWheels(method.wheels))
                 .arg(method.colpi)
                 .arg(shortDate(from), shortDate(until));
    QString cases = QStringLiteral("Casi chiusi: %1 (tutti i %2 colpi nell'archivio); in corso: %3")
                        .arg(italianCount(check.closedCases))
                        .arg(method.colpi)
                        .arg(italianCount(check.openCases));
    if (check.openWon > 0)
        cases += QStringLiteral(" (già vinti: %1)").arg(italianCount(check.openWon));
    lines << cases + QLatin1Char('.');
    if (check.closedCases == 0) {
        lines << QStringLiteral("Nessun caso chiuso: niente da misurare.");
    } else {
        lines << QStringLiteral("Vincite: %1 su %2, %3.")
                     .arg(italianCount(check.wins), italianCount(check.closedCases), italianPercent(check.rate()));
        lines << QStringLiteral("Con un'estrazione equa: %1 a caso; vincite attese %2, scarto tipo %3; z %4.")
                     .arg(italianPercent(check.chanceRate()), italianNumber(check.expected, 1),
                          italianNumber(std::sqrt(check.variance), 1), italianZ(check.z()));
    }
    if (check.overlapping > 0)
        lines << QStringLiteral("<span style=\"color:#b03020\">Attenzione: %1 casi condividono colpi con un caso "
                                "precedente (sono estratti prima del suo ultimo colpo); casi che condividono "
                                "estrazioni non sono indipendenti, e lo z sopravvaluta.</span>")
                     .arg(italianCount(check.overlapping));
    return lines.join(QStringLiteral("<br>"));
}

// One row a case: its draw, numbers, outcome, the colpo and date of the win, the wheels
// and a fair draw's chance.
void MethodView::showCases(const stats::Method &method, const stats::MethodCheck &check)
{
    std::vector<FigureRow> rows;
    rows.reserve(check.cases.size());
    for (const stats::MethodCase &c : check.cases) {
        FigureRow row;
        row.drawIndex = c.draw;
        FigureCell date = textCell(shortDate(c.date));
        date.sortValue = c.date;
        QString outcome;
        switch (c.status) {
        case stats::CaseStatus::Won:
            outcome = c.closed ? QStringLiteral("vinto") : QStringLiteral("vinto (in corso, non contato)");
            break;
        case stats::CaseStatus::Lost:
            outcome = QStringLiteral("perso");
            break;
        case stats::CaseStatus::Open:
            outcome = QStringLiteral("in corso: %1 colpi di %2").arg(c.colpiHeld).arg(method.colpi);
            break;
        }
        const bool won = c.status == stats::CaseStatus::Won;
        FigureCell hitDate = textCell(won ? shortDate(c.hitDate) : QString());
        hitDate.sortValue = won ? QVariant(c.hitDate) : QVariant();
        FigureCell chance = textCell(c.closed ? percentText(c.chance) : QString());
        chance.sortValue = c.closed ? QVariant(c.chance) : QVariant();
        row.cells = {date,
                     textCell(joined(c.numbers, QLatin1Char('-'), false)),
                     textCell(outcome),
                     won ? numberCell(c.colpo) : textCell(QString()),
                     hitDate,
                     textCell(won ? joined(c.hitWheels, QLatin1Char(' '), true) : QString()),
                     chance};
        rows.push_back(std::move(row));
    }
    m_table->setRows(std::move(rows));
}

void MethodView::saveOptions(QSettings &settings) const
{
    m_editor->saveOptions(settings);
    settings.setValue(QStringLiteral("metodi/dal"), m_from->text());
    settings.setValue(QStringLiteral("metodi/al"), m_until->text());
}

void MethodView::loadOptions(const QSettings &settings)
{
    m_editor->loadOptions(settings);
    m_from->setText(settings.value(QStringLiteral("metodi/dal")).toString());
    m_until->setText(settings.value(QStringLiteral("metodi/al")).toString());
}

} // namespace quintavio
