#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quintavio {

// Asks, before changes not yet saved are lost, whether to save them first: a question box
// captioned with the application title, `question` as its text, and the buttons "Salva"
// (the default, which runs `save`), "Non salvare" and "Annulla" (also Escape). Returns
// true when the caller may go on: the changes were saved (save() returned true) or the
// user chose not to keep them; false when the user cancelled or the save did not happen.
bool askToSaveChanges(QWidget *parent, const QString &question, const std::function<bool()> &save);

} // namespace quintavio
