#include "app/MethodEditor.h"

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "app/ItalianMessages.h"
#include "app/ProjectDialog.h"
#include "app/SaveQuestion.h"
#include "common/WholeFile.h"
#include "stats/MethodFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quintavio {

namespace {

// The pause after the last key before the text is read again for errors.
constexpr int kParsePauseMs = 300;

// The example the editor starts with.
const char kExample[] = "# Diametrale del primo estratto di Bari\n"
                        "metodo: Diametrale di Bari\n"
                        "numeri: diam(BA1)\n"
                        "sorte: estratto\n"
                        "ruote: BA\n"
                        "colpi: 9\n";

} // namespace

MethodEditor::MethodEditor(QWidget *parent)
    : QWidget(parent)
    , m_editor(new QPlainTextEdit(this))
    , m_errorLabel(new QLabel(this))
    , m_fileBar(new QWidget(this))
    , m_fileLabel(new QLabel(m_fileBar))
    , m_parseTimer(new QTimer(this))
    , m_openDialog(std::make_unique<ProjectDialog>(ProjectDialog::Kind::Open, this, ProjectDialog::methodFiles()))
    , m_saveDialog(std::make_unique<ProjectDialog>(ProjectDialog::Kind::Save, this, ProjectDialog::methodFiles()))
{
    m_editor->setObjectName(QLatin1String(control::methodEditor));
    m_errorLabel->setObjectName(QLatin1String(control::methodError));
    m_fileLabel->setObjectName(QLatin1String(control::methodFile));
    setUpEditor();
    buildFileBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The file's name on a line of its own above the text, so that a long name never
    // widens the row of keys.
    m_fileLabel->setParent(this);
    m_fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_fileLabel);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_errorLabel);
    setFocusProxy(m_editor);
    showFileName();
    showParseError();
}

MethodEditor::~MethodEditor() = default;

// The method's text in a fixed-pitch face, read again for errors a moment after the typing
// stops: the parse never runs on a key press.
void MethodEditor::setUpEditor()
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
    m_parseTimer->setInterval(kParsePauseMs);
    connect(m_parseTimer, &QTimer::timeout, this, &MethodEditor::showParseError);
    connect(m_editor, &QPlainTextEdit::textChanged, m_parseTimer, qOverload<>(&QTimer::start));
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &MethodEditor::showFileName);
}

// Apri and Salva metodo, then the file's name.
void MethodEditor::buildFileBar()
{
    auto *openKey = new QPushButton(QStringLiteral("&Apri…"), m_fileBar);
    openKey->setObjectName(QLatin1String(control::methodOpen));
    openKey->setToolTip(QStringLiteral("Apre un file di metodo .qvm (Ctrl+O)"));
    auto *saveKey = new QPushButton(QStringLiteral("Salva &metodo…"), m_fileBar);
    saveKey->setObjectName(QLatin1String(control::methodSave));
    saveKey->setToolTip(QStringLiteral("Salva il metodo in un file .qvm"));
    connect(openKey, &QPushButton::clicked, this, &MethodEditor::openThroughDialog);
    connect(saveKey, &QPushButton::clicked, this, [this] { saveThroughDialog(); });
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *row = new QHBoxLayout(m_fileBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(openKey);
    row->addWidget(saveKey);
}

// A text larger than any method (a whole file pasted by mistake) is refused before it is
// read, as the command line refuses such a file.
bool MethodEditor::refuseOversizedText()
{
    if (m_editor->document()->characterCount() <= stats::kLargestMethodText / 4
        || m_editor->toPlainText().toUtf8().size() <= stats::kLargestMethodText)
        return false;
    m_error.reset();
    m_errorLabel->setText(QStringLiteral("Il testo supera 1 MiB: un metodo è di poche righe. Non viene letto."));
    m_errorLabel->setToolTip(QString());
    m_errorLabel->show();
    m_editor->setExtraSelections({});
    return true;
}

std::optional<stats::Method> MethodEditor::readMethod()
{
    m_parseTimer->stop();
    if (refuseOversizedText())
        return std::nullopt;
    try {
        stats::Method method = stats::parseMethodFile(m_editor->toPlainText().toUtf8());
        markError(std::nullopt);
        return method;
    } catch (const stats::MethodError &error) {
        markError(error);
        if (error.line() > 0)
            moveCursorTo(error.line(), error.column());
        return std::nullopt;
    }
}

void MethodEditor::showParseError()
{
    if (refuseOversizedText())
        return;
    try {
        stats::parseMethodFile(m_editor->toPlainText().toUtf8());
        markError(std::nullopt);
    } catch (const stats::MethodError &error) {
        markError(error);
    }
}

void MethodEditor::markError(const std::optional<stats::MethodError> &error)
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

void MethodEditor::moveCursorTo(int line, int column)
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

void MethodEditor::showFileName()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("(metodo senza file)") : QFileInfo(m_path).fileName();
    m_fileLabel->setText(m_editor->document()->isModified() ? name + QStringLiteral(" — modificato") : name);
    m_fileLabel->setToolTip(m_path);
}

bool MethodEditor::mayDiscardText()
{
    if (!m_editor->document()->isModified() || m_editor->toPlainText().trimmed().isEmpty())
        return true;
    return askToSaveChanges(window(), QStringLiteral("Il metodo è stato modificato e non ancora salvato. Salvarlo prima?"),
                            [this] { return saveThroughDialog(); });
}

void MethodEditor::openThroughDialog()
{
    if (!mayDiscardText())
        return;
    if (const auto path = m_openDialog->execute())
        openMethod(*path);
}

bool MethodEditor::saveThroughDialog()
{
    const auto path = m_saveDialog->execute(m_path);
    return path && saveMethod(*path);
}

bool MethodEditor::openMethod(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = !QFileInfo::exists(path) ? QStringLiteral("il file non esiste")
            : !QFileInfo(path).isFile()                ? QStringLiteral("non è un file")
                                                       : italianFileReason(file.errorString());
        showErrorBox(QStringLiteral("Il file %1 non si può leggere: %2").arg(path, reason));
        return false;
    }
    const QByteArray content = file.read(stats::kLargestMethodText + 1);
    if (content.size() > stats::kLargestMethodText) {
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
    Q_EMIT methodOpened();
    return true;
}

bool MethodEditor::saveMethod(const QString &path)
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

void MethodEditor::saveOptions(QSettings &settings) const
{
    settings.setValue(QStringLiteral("metodi/testo"), m_editor->toPlainText());
    settings.setValue(QStringLiteral("metodi/file"), m_path);
    settings.setValue(QStringLiteral("metodi/modificato"), m_editor->document()->isModified());
}

void MethodEditor::loadOptions(const QSettings &settings)
{
    if (settings.contains(QStringLiteral("metodi/testo"))) {
        m_editor->setPlainText(settings.value(QStringLiteral("metodi/testo")).toString());
        m_editor->document()->setModified(settings.value(QStringLiteral("metodi/modificato")).toBool());
    }
    m_path = settings.value(QStringLiteral("metodi/file")).toString();
    showFileName();
    showParseError();
}

} // namespace quintavio
