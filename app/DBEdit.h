#pragma once

#include <QLineEdit>
#include <QPointer>

#include "archive/WheelCursor.h"

namespace quintavio {



// A data-aware edit box: it shows one field of its wheel cursor's current row and, when
// not read-only, lets the user type a new value (at most two characters). Typing into it
// first puts the cursor into edit state; what was typed reaches the field when the box
// loses the focus or, at the latest, at the check that opens the cursor's next move.
// Escape puts back the field's value and selects the text.
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    DBEdit(int index, QWidget *parent = nullptr);

    // How many characters the user can type into a cell.
    static constexpr int kMaxTyped = 2;

    int index() const { return m_index; }
    void bind(WheelCursor *cursor, const QString &field);
    WheelCursor *cursor() const { return m_cursor; }
    QString field() const { return m_field; }
    // True while the box holds typed text that has not reached the field yet.
    bool isTyped() const { return m_typed; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void flush();
    bool startEdit();

    int m_index;
    QPointer<WheelCursor> m_cursor;
    QString m_field;
    bool m_typed = false;
};

} // namespace quintavio
