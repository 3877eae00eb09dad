#include "app/DrawCell.h"

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "archive/WheelCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

namespace quintavio {

namespace {

// What a cell of an integer field takes: an optional sign, then decimal digits, or
// nothing at all; any other text is refused as it is typed. Plain characters are checked
// here, since a regular expression compiled for each of the 52 cells weighs on start-up.
class SignedDigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        qsizetype i = !input.isEmpty() && (input.front() == u'-' || input.front() == u'+') ? 1 : 0;
        for (; i < input.size(); ++i) {
            if (input.at(i) < u'0' || input.at(i) > u'9')
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

DrawCell::DrawCell(int index, QWidget *parent)
    : QLineEdit(parent)
    , m_index(index)
{
    setObjectName(control::drawCell(index));
    setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, &DrawCell::handOverTyping);
}

void DrawCell::bind(WheelCursor *cursor, const QString &field)
{
    if (m_cursor)
        disconnect(m_cursor, nullptr, this, nullptr);
    m_cursor = cursor;
    m_field = field;
    connect(cursor, &WheelCursor::rowChanged, this, &DrawCell::showField);
    showField();
}

void DrawCell::showField()
{
    if (!m_cursor)
        return;
    if (m_cursor->isIntegerField(m_field) && !validator()) {
        setValidator(new SignedDigitsValidator(this));
    }
    const QString text = m_cursor->displayText(m_field);
    // Only a text that differs reports a change (and so recolours the cell).
    if (text != this->text())
        setText(text);
}

void DrawCell::handOverTyping()
{
    if (!m_cursor)
        return;
    // Text that arrives other than by a key (a drop) still opens the row for editing.
    if (m_cursor->state() == WheelCursor::State::Browse)
        guarded([this] { m_cursor->edit(); });
    m_cursor->setFieldText(m_field, text());
}

bool DrawCell::startEdit()
{
    if (!m_cursor)
        return false;
    if (m_cursor->state() == WheelCursor::State::Browse && !guarded([this] { m_cursor->edit(); }))
        return false;
    return m_cursor->state() == WheelCursor::State::Edit;
}

void DrawCell::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (m_cursor)
            m_cursor->revertField(m_field);
        setText(m_cursor ? m_cursor->displayText(m_field) : QString());
        selectAll();
        event->accept();
        return;
    }

    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool editing = printable || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (!editing) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (printable && m_cursor && m_cursor->isIntegerField(m_field)) {
        const QChar c = typed.at(0);
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+')) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    // At most two characters can be typed; a longer text from the archive is still shown
    // whole, so the limit is on typing, not on the box.
    const int room = kMaxTyped - int(text().size() - selectedText().size());
    if (printable && room < typed.size())
        return event->accept();
    if (event->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text().left(std::max(room, 0));
        if (!pasted.isEmpty() && startEdit())
            insert(pasted);
        return event->accept();
    }
    // The auto-edit: the wheel's row enters edit state before the box takes the key. A
    // wheel with no rows has nothing to edit, and its cells take nothing.
    if (!startEdit()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DrawCell::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (const QWidget *table = parentWidget(); table && !table->actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(table->actions());
    }
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace quintavio
