#include "app/FormationView.h"

#include "app/ControlNames.h"
#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "common/InputError.h"
#include "stats/ForecastCheck.h"
#include "stats/Formations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quintavio {

namespace {

// The entries of the class choice after the classes of the catalogue.
constexpr int kEveryClass = -1;
constexpr int kLunghette = -2;
constexpr int kMostDelayed = -3;

} // namespace

FormationView::FormationView(QWidget *parent)
    : StatsView(parent)
    , m_class(new QComboBox(this))
    , m_sorte(new QComboBox(this))
    , m_wheel(wheelChoice(this))
    , m_size(new QSpinBox(this))
    , m_groups(new QLineEdit(this))
    , m_error(new QLabel(this))
    , m_table(new FigureTable(this))
{
    m_class->setObjectName(QLatin1String(control::formationClass));
    m_sorte->setObjectName(QLatin1String(control::formationSorte));
    m_size->setObjectName(QLatin1String(control::formationSize));
    m_groups->setObjectName(QLatin1String(control::formationGroups));
    m_error->setObjectName(QLatin1String(control::formationError));
    m_wheel->setObjectName(QLatin1String(control::formationWheel));
    m_class->addItem(QStringLiteral("Tutte le classi"), kEveryClass);
    const std::vector<stats::FormationClass> &classes = stats::formationClasses();
    for (std::size_t c = 0; c < classes.size(); ++c)
        m_class->addItem(classes[c].italian, int(c));
    m_class->addItem(QStringLiteral("Le mie lunghette"), kLunghette);
    m_class->addItem(QStringLiteral("Il gruppo più in ritardo di K numeri"), kMostDelayed);
    for (int s = 1; s <= numbersPerWheel; ++s)
        m_sorte->addItem(stats::sorteName(s), s);
    m_sorte->setCurrentIndex(1);
    m_size->setRange(2, 10);
    m_size->setValue(4);
    m_size->setPrefix(QStringLiteral("K = "));
    m_groups->setPlaceholderText(QStringLiteral("lunghette: 1-12-23-34-45; 7-17-27"));
    m_groups->setToolTip(QStringLiteral("Le tue lunghette, da 2 a 90 numeri ciascuna, separate da punto e virgola"));
    m_error->setStyleSheet(QStringLiteral("color: #b00020"));
    m_error->hide();
    auto *mostDelayed = new QPushButton(QStringLiteral("Più in ritardo per ambo"), this);
    mostDelayed->setObjectName(QLatin1String(control::formationMostDelayed));
    mostDelayed->setToolTip(QStringLiteral("Il gruppo di K numeri più in ritardo per ambo (quartina con K = 4)"));

    m_table->figures()->setHeaders({QStringLiteral("Ruota"), QStringLiteral("Classe"), QStringLiteral("Gruppo"),
                                    QStringLiteral("Numeri"), QStringLiteral("Ritardo"), QStringLiteral("Rit. max"),
                                    QStringLiteral("Frequenza"), QStringLiteral("Ultima uscita"),
                                    QStringLiteral("Usciti"), QStringLiteral("Prob. del ritardo"),
                                    QStringLiteral("Il più in ritardo della famiglia")});
    // Two rows, so that the view fits a small screen: what is shown, then the groups.
    m_class->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_class->setMinimumContentsLength(10);
    auto *options = new QHBoxLayout;
    options->addWidget(m_class, 1);
    options->addWidget(m_sorte);
    options->addWidget(m_wheel);
    auto *groups = new QHBoxLayout;
    groups->addWidget(m_groups, 1);
    groups->addWidget(m_size);
    groups->addWidget(mostDelayed);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(groups);
    layout->addWidget(m_error);
    layout->addWidget(m_table);
    connect(m_class, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_sorte, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_wheel, &QComboBox::currentIndexChanged, this, &StatsView::optionsChanged);
    connect(m_size, &QSpinBox::valueChanged, this, &StatsView::optionsChanged);
    connect(m_groups, &QLineEdit::editingFinished, this, &StatsView::optionsChanged);
    connect(mostDelayed, &QPushButton::clicked, this, [this] {
        const QSignalBlocker a(m_class), b(m_sorte);
        m_class->setCurrentIndex(m_class->findData(kMostDelayed));
        m_sorte->setCurrentIndex(1);
        Q_EMIT optionsChanged();
    });
}

FormationView::~FormationView() = default;

void FormationView::showState(const StatsState &state)
{
    m_error->hide();
    const int chosen = m_class->currentData().toInt();
    m_size->setEnabled(chosen == kMostDelayed);
    if (m_indexedFor != &state.indexed() || !m_index) {
        m_index = std::make_unique<stats::FormationIndex>(state.indexed());
        m_indexedFor = &state.indexed();
    }
    stats::FormationAsk ask;
    ask.sorte = m_sorte->currentData().toInt();
    ask.chance = true;
    ask.range = stats::DrawRange{0, state.lastCounted()};
    for (int wheel : chosenWheels(m_wheel)) {
        if (state.game().wheels[std::size_t(wheel)].draws > 0)
            ask.wheels.push_back(wheel);
    }
    if (chosen == kEveryClass) {
        for (std::size_t c = 0; c < stats::formationClasses().size(); ++c)
            ask.classes.push_back(int(c));
    } else if (chosen >= 0) {
        ask.classes.push_back(chosen);
        ask.classesNamed = true;
    } else if (chosen == kMostDelayed) {
        ask.size = m_size->value();
    } else {
        const QStringList texts = m_groups->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &text : texts) {
            if (text.trimmed().isEmpty())
                continue;
            try {
                ask.lunghette.push_back(stats::lunghetta(QStringView(text).trimmed()));
            } catch (const InputError &) {
                m_error->setText(QStringLiteral("Lunghetta non valida: «%1» (da 2 a 90 numeri diversi, da 1 a 90)")
                                     .arg(text.trimmed()));
                m_error->show();
            }
        }
    }
    std::vector<stats::FormationRow> rows;
    try {
        rows = stats::formationRows(*m_index, ask);
    } catch (const InputError &) {
        m_error->setText(ask.size ? QStringLiteral("Il gruppo più in ritardo si cerca per estratto o per ambo")
                                  : QStringLiteral("Nessun gruppo di questa scelta può uscire per %1")
                                        .arg(stats::sorteName(ask.sorte)));
        m_error->show();
    }
    stats::sortFormationRows(rows, stats::DelayOrder::Delay);
    std::vector<FigureRow> shown;
    for (const stats::FormationRow &r : rows) {
        FigureRow row;
        row.wheel = r.wheel;
        const stats::FormationClass *c = stats::findFormationClass(r.className);
        const QString className = c ? c->italian
                                    : (r.className == QLatin1String("lunghetta") ? QStringLiteral("Lunghetta")
                                                                                 : QStringLiteral("Più in ritardo di %1").arg(ask.size));
        FigureCell last = textCell(r.figures.lastDate.isValid() ? shortDate(r.figures.lastDate) : QStringLiteral("mai"));
        last.sortValue = r.figures.lastDate;
        FigureCell delayChance = textCell(chanceText(r.pDelay));
        delayChance.sortValue = r.pDelay;
        QString family;
        if (r.familyIsExpectedCount)
            family = QStringLiteral("%1 gruppi attesi").arg(QLocale(QLocale::Italian).toString(r.pFamily, 'g', 3));
        else if (r.pFamily >= 0)
            family = chanceText(r.pFamily);
        FigureCell familyCell = textCell(family);
        familyCell.sortValue = r.pFamily;
        // A pair family's ninety numbers would widen the table past the screen: its pairs
        // are counted instead.
        const QString numbers = c && c->isPairFamily()
                                    ? QStringLiteral("%1 coppie").arg(c->groups.front().pairs.size())
                                    : r.numbers.text();
        row.cells = {textCell(statsWheelName(r.wheel)), textCell(className), textCell(r.groupName),
                     textCell(numbers), numberCell(r.figures.delay), numberCell(r.figures.maxDelay),
                     numberCell(r.figures.frequency), last, textCell(r.figures.lastOut.text()), delayChance,
                     familyCell};
        shown.push_back(std::move(row));
    }
    m_table->setRows(std::move(shown));
}

void FormationView::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("formazioni/classe"), m_class->currentIndex());
    settings.setValue(QStringLiteral("formazioni/sorte"), m_sorte->currentIndex());
    settings.setValue(QStringLiteral("formazioni/ruota"), m_wheel->currentIndex());
    settings.setValue(QStringLiteral("formazioni/k"), m_size->value());
    settings.setValue(QStringLiteral("formazioni/lunghette"), m_groups->text());
}

void FormationView::loadOptions(const QSettings &settings)
{
    const QSignalBlocker a(m_class), b(m_sorte), c(m_wheel), d(m_size), e(m_groups);
    m_class->setCurrentIndex(std::clamp(settings.value(QStringLiteral("formazioni/classe"), 0).toInt(), 0, m_class->count() - 1));
    m_sorte->setCurrentIndex(std::clamp(settings.value(QStringLiteral("formazioni/sorte"), 1).toInt(), 0, m_sorte->count() - 1));
    m_wheel->setCurrentIndex(std::clamp(settings.value(QStringLiteral("formazioni/ruota"), 0).toInt(), 0, m_wheel->count() - 1));
    m_size->setValue(settings.value(QStringLiteral("formazioni/k"), 4).toInt());
    m_groups->setText(settings.value(QStringLiteral("formazioni/lunghette")).toString());
}

} // namespace quintavio
