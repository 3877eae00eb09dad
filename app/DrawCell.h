#pragma once

#include <QLineEdit>
#include <QPointer>

#include "archive/WheelCursor.h"

namespace quintavio {

// A data-aware edit box: it shows one field of its wheel cursor's current row and, when
// not read-only, lets the user type a new value (at most two characters). Typing into it
// first puts the cursor into edit state and hands every typed text to the cursor, which
// writes it at its next move. Escape puts back the field's value and selects the text.
class DrawCell : public QLineEdit
{
    Q_OBJECT

public:
    DrawCell(int index, QWidget *parent = nullptr);

    // How many characters the user can type into a cell.
    static constexpr int kMaxTyped = 2;

    int index() const { return m_index; }
    void bind(WheelCursor *cursor, const QString &field);
    WheelCursor *cursor() const { return m_cursor; }
    QString field() const { return m_field; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The editor's own menu, followed by the actions of the table the cell lies in.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showField();
    void handOverTyping();
    bool startEdit();

    int m_index;
    QPointer<WheelCursor> m_cursor;
    QString m_field;
};

} // namespace quintavio
