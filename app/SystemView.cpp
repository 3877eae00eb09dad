#include "app/SystemView.h"

#include "app/SystemBuilding.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "common/Error.h"
#include "stats/Combination.h"
#include "stats/CoveringSearch.h"
#include "stats/ForecastCheck.h"
#include "stats/LottoSystem.h"
#include "stats/PrizeTable.h"
#include "stats/SystemProof.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace quintavio {

SystemView::SystemView(QWidget *parent)
    : StatsView(parent)
    , m_numbers(new QLineEdit(this))
    , m_blockSize(new QSpinBox(this))
    , m_guarantee(new QSpinBox(this))
    , m_ifOut(new QSpinBox(this))
    , m_integral(new QCheckBox(QStringLiteral("&Integrale"), this))
    , m_seconds(new QSpinBox(this))
    , m_summary(new QLabel(this))
    , m_progress(new QLabel(this))
    , m_compute(new QPushButton(QStringLiteral("&Calcola"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Interrompi"), this))
    , m_table(new FigureTable(this))
    , m_progressTimer(new QTimer(this))
{
    m_numbers->setObjectName(QLatin1String(control::systemNumbers));
    m_blockSize->setObjectName(QLatin1String(control::systemBlockSize));
    m_guarantee->setObjectName(QLatin1String(control::systemGuarantee));
    m_ifOut->setObjectName(QLatin1String(control::systemIfOut));
    m_seconds->setObjectName(QLatin1String(control::systemSeconds));
    m_integral->setObjectName(QLatin1String(control::systemIntegral));
    m_summary->setObjectName(QLatin1String(control::systemSummary));
    m_progress->setObjectName(QLatin1String(control::systemProgress));
    m_cancel->setObjectName(QLatin1String(control::systemCancel));
    m_progress->hide();
    m_cancel->hide();
    m_progressTimer->setInterval(100);
    m_numbers->setPlaceholderText(QStringLiteral("da 3 a 90 numeri, per esempio 1 7 12 25 33 48 61"));
    m_blockSize->setRange(2, 10);
    m_blockSize->setValue(5);
    m_guarantee->setRange(1, 5);
    m_guarantee->setValue(2);
    m_ifOut->setRange(1, 5);
    m_ifOut->setValue(2);
    m_seconds->setRange(1, 600);
    m_seconds->setValue(3);
    m_seconds->setSuffix(QStringLiteral(" s"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_table->figures()->setHeaders({QStringLiteral("Blocco"), QStringLiteral("Numeri")});
    // The columns measured and spread over the view's width before the first system.
    m_table->setRows({});
    auto *fromBoxes = new QPushButton(QStringLiteral("Dagli &evidenziatori"), this);
    fromBoxes->setObjectName(QLatin1String(control::systemFromHighlighters));
    m_compute->setObjectName(QLatin1String(control::systemCompute));
    m_compute->setDefault(true);
    auto *numbersRow = new QHBoxLayout;
    numbersRow->addWidget(m_numbers, 1);
    numbersRow->addWidget(fromBoxes);
    auto *form = new QFormLayout;
    auto *numbersLabel = new QLabel(QStringLiteral("&Numeri:"), this);
    numbersLabel->setBuddy(m_numbers);
    form->addRow(numbersLabel, numbersRow);
    // Two rows, so that the view stays as narrow as the others.
    auto *blocksRow = new QHBoxLayout;
    for (auto [label, box] : {std::pair{QStringLiteral("Blocchi di"), m_blockSize},
                              std::pair{QStringLiteral("garanzia"), m_guarantee},
                              std::pair{QStringLiteral("se escono"), m_ifOut}}) {
        blocksRow->addWidget(new QLabel(label, this));
        blocksRow->addWidget(box);
    }
    blocksRow->addStretch();
    form->addRow(QStringLiteral("Sistema:"), blocksRow);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_seconds);
    searchRow->addWidget(m_integral);
    searchRow->addStretch();
    searchRow->addWidget(m_cancel);
    searchRow->addWidget(m_compute);
    form->addRow(QStringLiteral("Ricerca per:"), searchRow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_summary);
    layout->addWidget(m_table);
    connect(fromBoxes, &QPushButton::clicked, this, &SystemView::takeHighlighters);
    connect(m_compute, &QPushButton::clicked, this, [this] {
        m_asked = true;
        Q_EMIT optionsChanged();
    });
    // Enter in the numbers is "Calcola", as in the other views.
    connect(m_numbers, &QLineEdit::returnPressed, m_compute, &QPushButton::click);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!isComputing())
            return;
        cancelComputation();
        m_summary->setText(QStringLiteral("Calcolo interrotto: nessun sistema."));
        m_table->setRows({});
    });
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_running.isFinished())
            showBuilt();
        else
            showProgress();
    });
    connect(m_guarantee, &QSpinBox::valueChanged, this, [this](int t) {
        if (m_ifOut->value() < t)
            m_ifOut->setValue(t);
    });
}

void SystemView::takeHighlighters()
{
    if (!m_highlighters)
        return;
    QStringList numbers;
    for (const QString &text : m_highlighters()) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= highestNumber && !numbers.contains(QString::number(n)))
            numbers << QString::number(n);
    }
    m_numbers->setText(numbers.join(QLatin1Char(' ')));
}

void SystemView::showState(const StatsState &)
{
    // The system does not follow the draw shown: it is built on "Calcola" only.
    if (!m_asked)
        return;
    m_asked = false;
    build();
}

namespace {

// The numbers typed, or what is wrong with them, in Italian.
std::vector<int> numbersTyped(const QString &text, int blockSize, QString *problem)
{
    std::vector<int> numbers;
    static const QRegularExpression separators(QStringLiteral("[\\s,;-]+"));
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = word.toInt(&ok);
        if (!ok || n < 1 || n > highestNumber) {
            *problem = QStringLiteral("\"%1\" non è un numero da 1 a 90.").arg(word);
            return {};
        }
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) {
            *problem = QStringLiteral("Il numero %1 è scritto due volte.").arg(n);
            return {};
        }
        numbers.push_back(n);
    }
    if (numbers.size() < 3)
        *problem = QStringLiteral("Un sistema ha da 3 a 90 numeri.");
    else if (int(numbers.size()) < blockSize)
        *problem = QStringLiteral("Blocchi di %1 con soli %2 numeri.").arg(blockSize).arg(numbers.size());
    return problem->isEmpty() ? numbers : std::vector<int>{};
}

} // namespace


SystemView::~SystemView()
{
    // The thread building must not outlive what it reports to.
    cancelComputation();
    for (QFuture<std::shared_ptr<Built>> &future : m_stopping)
        future.waitForFinished();
}

bool SystemView::isComputing() const
{
    return m_job != nullptr;
}

void SystemView::cancelComputation()
{
    if (!m_job)
        return;
    m_job->cancelled = true;
    m_stopping.push_back(m_running);
    endComputation();
}

void SystemView::endComputation()
{
    m_job.reset();
    m_running = {};
    m_progressTimer->stop();
    m_progress->hide();
    m_cancel->hide();
    // What was stopped earlier and has ended since is let go.
    std::erase_if(m_stopping, [](const QFuture<std::shared_ptr<Built>> &future) { return future.isFinished(); });
}

void SystemView::build()
{
    cancelComputation();
    const int k = m_blockSize->value();
    QString problem;
    const std::vector<int> numbers = numbersTyped(m_numbers->text(), k, &problem);
    const int t = m_integral->isChecked() ? std::min(k, 5) : m_guarantee->value();
    const int p = m_integral->isChecked() ? t : m_ifOut->value();
    if (problem.isEmpty() && t > k)
        problem = QStringLiteral("La garanzia (%1) supera i numeri di un blocco (%2).").arg(t).arg(k);
    if (problem.isEmpty() && p > int(numbers.size()))
        problem = QStringLiteral("Escono più numeri (%1) di quanti ne ha il sistema.").arg(p);
    if (!problem.isEmpty()) {
        m_summary->setText(problem.toHtmlEscaped());
        m_table->setRows({});
        return;
    }
    m_job = std::make_shared<Job>();
    m_job->seconds = m_seconds->value();
    m_running = QtConcurrent::run(buildSystem, m_job, numbers, k, t, p, m_integral->isChecked());
    m_summary->clear();
    m_table->setRows({});
    m_progress->setText(QStringLiteral("Calcolo del sistema in corso…"));
    m_progress->show();
    m_cancel->show();
    m_progressTimer->start();
}

void SystemView::showProgress()
{
    if (!m_job)
        return;
    const std::lock_guard lock(m_job->mutex);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const stats::CoveringProgress &progress = m_job->progress;
    if (m_job->proving)
        m_progress->setText(QStringLiteral("Prova della garanzia in corso…"));
    else if (m_job->searching && progress.bestBlocks > 0)
        m_progress->setText(QStringLiteral("Ricerca in corso: %1 s su %2; il sistema migliore trovato ha %3 blocchi, "
                                           "si prova con %4 (%5 combinazioni ancora scoperte)…")
                                .arg(italian.toString(progress.seconds, 'f', 1))
                                .arg(m_job->seconds)
                                .arg(progress.bestBlocks)
                                .arg(progress.tryingBlocks)
                                .arg(italian.toString(progress.uncovered)));
    else if (m_job->searching)
        m_progress->setText(QStringLiteral("Ricerca in corso: %1 s su %2; primo sistema, %3 blocchi finora…")
                                .arg(italian.toString(progress.seconds, 'f', 1))
                                .arg(m_job->seconds)
                                .arg(progress.tryingBlocks));
}

void SystemView::showBuilt()
{
    const std::shared_ptr<Built> built = m_running.result();
    endComputation();
    if (!built)
        return;
    m_summary->setText(built->summary);
    m_table->setRows(std::move(built->rows));
}

void SystemView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("sistemi/numeri"), m_numbers->text());
    settings.setValue(QStringLiteral("sistemi/blocco"), m_blockSize->value());
    settings.setValue(QStringLiteral("sistemi/garanzia"), m_guarantee->value());
    settings.setValue(QStringLiteral("sistemi/se"), m_ifOut->value());
    settings.setValue(QStringLiteral("sistemi/integrale"), m_integral->isChecked());
    settings.setValue(QStringLiteral("sistemi/secondi"), m_seconds->value());
}

void SystemView::loadOptions(const QSettings &settings)
{
    m_numbers->setText(settings.value(QStringLiteral("sistemi/numeri")).toString());
    m_blockSize->setValue(settings.value(QStringLiteral("sistemi/blocco"), 5).toInt());
    m_guarantee->setValue(settings.value(QStringLiteral("sistemi/garanzia"), 2).toInt());
    m_ifOut->setValue(settings.value(QStringLiteral("sistemi/se"), 2).toInt());
    m_integral->setChecked(settings.value(QStringLiteral("sistemi/integrale"), false).toBool());
    m_seconds->setValue(settings.value(QStringLiteral("sistemi/secondi"), 3).toInt());
}

} // namespace quintavio
