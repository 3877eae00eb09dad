#include "app/MethodView.h"

#include "app/ColpoChart.h"
#include "app/ControlNames.h"
#include "app/DecadeChart.h"
#include "app/ErrorBox.h"
#include "app/FigureTable.h"
#include "app/ItalianMessages.h"
#include "app/ProjectDialog.h"
#include "app/SaveQuestion.h"
#include "app/StatsControls.h"
#include "app/StatsHistory.h"
#include "common/InputError.h"
#include "common/WholeFile.h"
#include "stats/ForecastCheck.h"
#include "stats/MethodFile.h"
#include "stats/TypedInput.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quintavio {

namespace {

// A method file is a few lines; anything this large is not one (as on the command line).
constexpr qint64 kLargestMethodFile = 1 << 20;

// The example the editor starts with.
const char kExample[] = "# Diametrale del primo estratto di Bari\n"
                        "metodo: Diametrale di Bari\n"
                        "numeri: diam(BA1)\n"
                        "sorte: estratto\n"
                        "ruote: BA\n"
                        "colpi: 9\n";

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
    , m_editor(new QPlainTextEdit(this))
    , m_errorLabel(new QLabel(this))
    , m_fileLabel(new QLabel(this))
    , m_from(new QLineEdit(this))
    , m_until(new QLineEdit(this))
    , m_checkKey(new QPushButton(QStringLiteral("Veri&fica"), this))
    , m_summary(new QLabel(this))
    , m_colpoChart(new ColpoChart(this))
    , m_decadeChart(new DecadeChart(this))
    , m_table(new FigureTable(this))
    , m_parseTimer(new QTimer(this))
    , m_openDialog(std::make_unique<ProjectDialog>(ProjectDialog::Kind::Open, this, ProjectDialog::methodFiles()))
    , m_saveDialog(std::make_unique<ProjectDialog>(ProjectDialog::Kind::Save, this, ProjectDialog::methodFiles()))
{
    m_editor->setObjectName(QLatin1String(control::methodEditor));
    m_errorLabel->setObjectName(QLatin1String(control::methodError));
    m_fileLabel->setObjectName(QLatin1String(control::methodFile));
    m_from->setObjectName(QLatin1String(control::methodFrom));
    m_until->setObjectName(QLatin1String(control::methodUntil));
    m_checkKey->setObjectName(QLatin1String(control::methodCheck));
    m_summary->setObjectName(QLatin1String(control::methodSummary));
    m_colpoChart->setObjectName(QLatin1String(control::methodColpoChart));
    m_decadeChart->setObjectName(QLatin1String(control::methodDecadeChart));

    setUpEditor();
    QHBoxLayout *keys = buildKeyRow();
    setUpFigures();
    layOut(keys);
    setFocusProxy(m_editor);
    showFileName();
    showParseError();
    clearFigures(QStringLiteral("Scrivere il metodo, o aprirne il file, e premere Verifica (Ctrl+Invio)."));
}

MethodView::~MethodView() = default;

// The method's text in a fixed-pitch face, read again for errors a moment after each change.
void MethodView::setUpEditor()
{
    // The text in the system's fixed-pitch face at the window's size: only the family is
    // set, so the size still follows the font of the window.
    QFont fixed;
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    m_editor->setFont(fixed);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setTabChangesFocus(true);
    m_editor->setPlainText(QString::fromUtf8(kExample));
    m_editor->document()->setModified(false);
    m_editor->setToolTip(QStringLiteral("Il metodo: una riga \"chiave: valore\" per metodo, numeri, sorte, ruote, colpi "
                                        "(casi, condizione, mese facoltative); # inizia un commento. Ctrl+Invio verifica."));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setTextFormat(Qt::RichText);
    m_errorLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_errorLabel, &QLabel::linkActivated, this, [this] {
        if (m_error)
            moveCursorTo(m_error->line(), m_error->column());
    });
    m_parseTimer->setSingleShot(true);
    m_parseTimer->setInterval(400);
    connect(m_parseTimer, &QTimer::timeout, this, &MethodView::showParseError);
    connect(m_editor, &QPlainTextEdit::textChanged, m_parseTimer, qOverload<>(&QTimer::start));
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &MethodView::showFileName);
}

// Apri, Salva metodo, the file's name, the period of the cases and Verifica, with their keys.
QHBoxLayout *MethodView::buildKeyRow()
{
    auto *openKey = new QPushButton(QStringLiteral("&Apri…"), this);
    openKey->setObjectName(QLatin1String(control::methodOpen));
    openKey->setToolTip(QStringLiteral("Apre un file di metodo .qvm (Ctrl+O)"));
    auto *saveKey = new QPushButton(QStringLiteral("Salva &metodo…"), this);
    saveKey->setObjectName(QLatin1String(control::methodSave));
    saveKey->setToolTip(QStringLiteral("Salva il metodo in un file .qvm"));
    connect(openKey, &QPushButton::clicked, this, &MethodView::openThroughDialog);
    connect(saveKey, &QPushButton::clicked, this, [this] { saveThroughDialog(); });
    auto *openShortcut = new QShortcut(QKeySequence::Open, this);
    openShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(openShortcut, &QShortcut::activated, this, &MethodView::openThroughDialog);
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
    keys->addWidget(openKey);
    keys->addWidget(saveKey);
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
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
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

// The keys on top; below, the text (under its file's name) beside the figures, over the
// cases. The summary and the charts scroll together when the window is too small for
// them, rather than lie over each other.
void MethodView::layOut(QHBoxLayout *keys)
{
    auto *textSide = new QWidget(this);
    auto *textLayout = new QVBoxLayout(textSide);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textLayout->addWidget(m_fileLabel);
    textLayout->addWidget(m_editor, 1);
    textLayout->addWidget(m_errorLabel);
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
    upper->addWidget(textSide);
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

void MethodView::checkMethod()
{
    m_parseTimer->stop();
    stats::Method method;
    try {
        method = stats::parseMethodFile(m_editor->toPlainText().toUtf8());
        markError(std::nullopt);
    } catch (const stats::MethodError &error) {
        markError(error);
        if (error.line() > 0)
            moveCursorTo(error.line(), error.column());
        clearFigures(QStringLiteral("Il metodo ha un errore: correggerlo e verificare di nuovo."));
        return;
    }
    if (!method.variableName.isEmpty()) {
        moveCursorTo(method.variableLine, method.variableColumn);
        clearFigures(QStringLiteral("Il metodo usa il nome \"%1\" (riga %2, colonna %3): qui si verifica un metodo "
                                    "alla volta, con un numero al suo posto. Tutti i valori si provano dalla riga di "
                                    "comando: quintavio-archive method FILE --vary %1=1..90.")
                         .arg(method.variableName)
                         .arg(method.variableLine)
                         .arg(method.variableColumn));
        return;
    }
    stats::Period period;
    try {
        period.from = periodDate(m_from, stats::BareYear::FirstDay, QStringLiteral("Dal"));
        period.until = periodDate(m_until, stats::BareYear::LastDay, QStringLiteral("Al"));
    } catch (const InputError &error) {
        clearFigures(QString::fromUtf8(error.what()) + QLatin1Char('.'));
        return;
    }
    if (period.from.isValid() && period.until.isValid() && period.from > period.until) {
        clearFigures(QStringLiteral("Il periodo finisce prima di cominciare: %1 viene dopo %2.")
                         .arg(shortDate(period.from), shortDate(period.until)));
        return;
    }
    if (!m_history || !m_history->problem.isEmpty() || m_history->draws.empty()) {
        clearFigures(m_history && !m_history->problem.isEmpty() ? m_history->problem
                                                                : QStringLiteral("Nessuna estrazione nello storico."));
        return;
    }
    if (method.readsNationalWheel() && !m_history->hasNationalWheel) {
        clearFigures(QStringLiteral("L'archivio non ha la ruota nazionale (nessuna tabella nazionale), che il metodo "
                                    "legge o gioca. Importare di nuovo lo storico (\"quintavio-archive import FILE\") "
                                    "la aggiunge."));
        return;
    }

    stats::MethodCheck check = stats::MethodCheck::run(m_history->draws, method, period);
    m_historySeen = m_history->indexed;

    m_summary->setText(summaryText(method, period, check));
    m_colpoChart->setColpi(check.closedCases > 0 ? check.colpi : std::vector<stats::ColpoFigures>());
    m_decadeChart->setDecades(check.decades);

    showCases(method, check);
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

void MethodView::showParseError()
{
    try {
        stats::parseMethodFile(m_editor->toPlainText().toUtf8());
        markError(std::nullopt);
    } catch (const stats::MethodError &error) {
        markError(error);
    }
}

void MethodView::markError(const std::optional<stats::MethodError> &error)
{
    m_error = error;
    QList<QTextEdit::ExtraSelection> marks;
    if (!error) {
        m_errorLabel->clear();
        m_errorLabel->hide();
        m_editor->setExtraSelections(marks);
        return;
    }
    const QString reason = error->italianReason().toHtmlEscaped();
    if (error->line() > 0)
        m_errorLabel->setText(QStringLiteral("<a href=\"#\">riga %1, colonna %2</a>: %3").arg(error->line()).arg(error->column()).arg(reason));
    else
        m_errorLabel->setText(reason);
    m_errorLabel->setToolTip(error->italian());
    m_errorLabel->show();
    const QTextBlock block = m_editor->document()->findBlockByNumber(error->line() - 1);
    if (block.isValid()) {
        // The whole line tinted, and the character where the error stands underlined (the
        // line's end when what was missing is at its end).
        QTextEdit::ExtraSelection line;
        line.format.setBackground(QColor(255, 225, 220));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = QTextCursor(block);
        marks << line;
        QTextEdit::ExtraSelection place;
        place.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        place.format.setUnderlineColor(QColor(200, 0, 0));
        place.format.setBackground(QColor(255, 170, 160));
        const int at = block.position() + std::clamp(error->column() - 1, 0, std::max(0, block.length() - 2));
        place.cursor = QTextCursor(m_editor->document());
        place.cursor.setPosition(at);
        place.cursor.setPosition(std::min(at + 1, block.position() + block.length() - 1), QTextCursor::KeepAnchor);
        marks << place;
    }
    m_editor->setExtraSelections(marks);
}

void MethodView::moveCursorTo(int line, int column)
{
    const QTextBlock block = m_editor->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::clamp(column - 1, 0, block.length() - 1));
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void MethodView::showFileName()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("(metodo senza file)") : QFileInfo(m_path).fileName();
    m_fileLabel->setText(m_editor->document()->isModified() ? name + QStringLiteral(" — modificato") : name);
    m_fileLabel->setToolTip(m_path);
}

bool MethodView::mayDiscardText()
{
    if (!m_editor->document()->isModified() || m_editor->toPlainText().trimmed().isEmpty())
        return true;
    return askToSaveChanges(window(), QStringLiteral("Il metodo è stato modificato e non ancora salvato. Salvarlo prima?"),
                            [this] { return saveThroughDialog(); });
}

void MethodView::openThroughDialog()
{
    if (!mayDiscardText())
        return;
    if (const auto path = m_openDialog->execute())
        openMethod(*path);
}

bool MethodView::saveThroughDialog()
{
    const auto path = m_saveDialog->execute(m_path);
    return path && saveMethod(*path);
}

bool MethodView::openMethod(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = !QFileInfo::exists(path) ? QStringLiteral("il file non esiste")
            : !QFileInfo(path).isFile()                ? QStringLiteral("non è un file")
                                                       : italianFileReason(file.errorString());
        showErrorBox(QStringLiteral("Il file %1 non si può leggere: %2").arg(path, reason));
        return false;
    }
    const QByteArray content = file.read(kLargestMethodFile + 1);
    if (content.size() > kLargestMethodFile) {
        showErrorBox(QStringLiteral("%1 non è un file di metodo: supera 1 MiB").arg(path));
        return false;
    }
    // Text that is not UTF-8 would come back altered from the editor: it is not taken.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(content);
    if (decoder.hasError()) {
        showErrorBox(QStringLiteral("%1 non è un file di metodo: il testo non è UTF-8").arg(path));
        return false;
    }
    m_editor->setPlainText(text);
    m_editor->document()->setModified(false);
    m_path = QFileInfo(path).absoluteFilePath();
    showFileName();
    showParseError();
    clearFigures(QStringLiteral("Metodo aperto: premere Verifica (Ctrl+Invio)."));
    return true;
}

bool MethodView::saveMethod(const QString &path)
{
    QByteArray content = m_editor->toPlainText().toUtf8();
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += '\n';
    // Written whole beside the old file and put in its place only when complete.
    if (const auto reason = writeWholeFile(path, content)) {
        showErrorBox(notSavedMessage(path, *reason));
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_editor->document()->setModified(false);
    showFileName();
    return true;
}

void MethodView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("metodi/testo"), m_editor->toPlainText());
    settings.setValue(QStringLiteral("metodi/file"), m_path);
    settings.setValue(QStringLiteral("metodi/modificato"), m_editor->document()->isModified());
    settings.setValue(QStringLiteral("metodi/dal"), m_from->text());
    settings.setValue(QStringLiteral("metodi/al"), m_until->text());
}

void MethodView::loadOptions(const QSettings &settings)
{
    if (settings.contains(QStringLiteral("metodi/testo"))) {
        m_editor->setPlainText(settings.value(QStringLiteral("metodi/testo")).toString());
        m_editor->document()->setModified(settings.value(QStringLiteral("metodi/modificato")).toBool());
    }
    m_path = settings.value(QStringLiteral("metodi/file")).toString();
    m_from->setText(settings.value(QStringLiteral("metodi/dal")).toString());
    m_until->setText(settings.value(QStringLiteral("metodi/al")).toString());
    showFileName();
    showParseError();
}

} // namespace quintavio
