// The notes page: "Salva", "Apri" and the notes editor.

#include "app/NotesPage.h"

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "app/ProjectDialog.h"
#include "app/SaveQuestion.h"
#include "app/WidgetBuilding.h"
#include "notes/ProjectFile.h"

#include <QTextEdit>
#include <QToolButton>

namespace quintavio {

using namespace build;

NotesPage::NotesPage(QWidget *window, QWidget *parent)
    : QWidget(parent)
    , m_saveDialog(std::make_unique<ProjectDialog>(ProjectDialog::Kind::Save, window))
    , m_openDialog(std::make_unique<ProjectDialog>(ProjectDialog::Kind::Open, window))
{
    auto *save = glyphButton(this, {control::saveNotesKey, 320, 16, 65, 49, "Salva", "salva", GlyphAt::Above,
                                    "Salva il Testo", 16, false});
    m_notes = place<QTextEdit>(this, QLatin1String(control::notes), 0, 0, 313, 273);
    m_notes->setAcceptRichText(true);
    setBackground(m_notes->viewport(), colour::notes);
    m_notes->viewport()->setAutoFillBackground(true);
    m_notes->document()->setDefaultFont(pixelFont(13));
    m_notes->setPlainText(QStringLiteral("Scrivi qui la descrizione del tuo metodo"));
    m_notes->document()->setModified(false);
    auto *open = glyphButton(this, {control::openNotesKey, 320, 72, 65, 49, "Apri", "apri", GlyphAt::Above,
                                    "Carica il File salvato", 16, false});
    connect(save, &QToolButton::clicked, this, &NotesPage::saveNotes);
    connect(open, &QToolButton::clicked, this, &NotesPage::openNotes);
    setTabOrder(save, m_notes);
    setTabOrder(m_notes, open);
}

NotesPage::~NotesPage() = default;

void NotesPage::setCapturePath(const QString &projectFile)
{
    m_capturePath = projectFile + QStringLiteral(".bmp");
    Q_EMIT capturePathChanged(m_capturePath);
}

bool NotesPage::saveThroughDialog()
{
    bool saved = false;
    guarded([this, &saved] {
        const auto file = m_saveDialog->execute();
        if (!file)
            return;
        setCapturePath(*file);
        saveProjectFile(*file, *m_notes->document());
        m_notes->document()->setModified(false);
        saved = true;
    });
    return saved;
}

void NotesPage::saveNotes()
{
    saveThroughDialog();
}

bool NotesPage::mayClose()
{
    if (!m_notes->document()->isModified())
        return true;
    return askToSaveChanges(window(),
                            QStringLiteral("Le annotazioni sono state modificate e non ancora salvate. Salvarle prima "
                                           "di chiudere?"),
                            [this] { return saveThroughDialog(); });
}

void NotesPage::openNotes()
{
    guarded([this] {
        const auto file = m_openDialog->execute();
        if (!file)
            return;
        setCapturePath(*file);
        loadProjectFile(*file, *m_notes->document());
        m_notes->document()->setModified(false);
    });
}

} // namespace quintavio
