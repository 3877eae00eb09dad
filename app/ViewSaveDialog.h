#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quintavio {

// The dialog "Salva la vista" of the statistics window: CSV (first) or PDF, the chosen
// type's extension added to a name typed without one, asking before a file is replaced.
// It starts in `folder` (where the last view was saved; the user's documents folder
// while empty) and offers `name` with the extension, never a pattern. Returns the chosen
// file's full name and sets `folder` to its folder, or nothing when cancelled. A view that
// is a `picture` is offered as PNG (first) or PDF.
std::optional<QString> askWhereToSaveView(QWidget *parent, const QString &name, QString &folder, bool picture = false);

} // namespace quintavio
