#pragma once

class QCoreApplication;

namespace quintavio {

// Qt's own texts in Italian, as the window is, whatever the user's locale: the file
// dialogs, the standard buttons ("Annulla", "Sì") and the question before a file is
// replaced. The translation is Qt's (Debian's qt6-translations-l10n); without it those
// texts stay in English. The program's own texts are written in Italian already and are
// not translated. Returns false when the translation is not installed.
bool installQtItalian(QCoreApplication &application);

} // namespace quintavio
