#include "archive/Archive.h"

#include "archive/Alias.h"
#include "archive/TableNames.h"

namespace quintavio {

namespace {
const QString kConnection = QStringLiteral("zentovar");
} // namespace

Archive::Archive(QObject *parent)
    : QObject(parent)
    , m_db(openAlias(kConnection))
    , m_connection(kConnection)
{
    setObjectName(QStringLiteral("Archive"));
    createCursors();
}

Archive::Archive(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("Archive"));
    createCursors();
}

Archive::~Archive()
{
    // Closing discards a correction still pending: nothing of it is written.
    closeCursors();
    if (!m_connection.isEmpty()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void Archive::createCursors()
{
    for (size_t k = 0; k < m_cursors.size(); ++k) {
        const std::string_view name = tenWheels[k].name;
        const std::string_view table = wheelTables[k];
        m_cursors[k] = new WheelCursor(QStringLiteral("Query%1").arg(k + 1),
                                       QString::fromLatin1(name.data(), qsizetype(name.size())),
                                       QString::fromLatin1(table.data(), qsizetype(table.size())), this);
        connect(m_cursors[k], &WheelCursor::rowWritten, this, &Archive::drawWritten);
    }
}

void Archive::closeCursors()
{
    for (WheelCursor *cursor : m_cursors)
        cursor->close();
}

void Archive::open()
{
    try {
        for (WheelCursor *cursor : m_cursors)
            cursor->open(m_db);
        lastDraw();
    } catch (...) {
        closeCursors();
        throw;
    }
}

void Archive::forEachCursor(void (WheelCursor::*operation)())
{
    for (WheelCursor *cursor : m_cursors)
        (cursor->*operation)();
}

void Archive::moveTogether(const std::function<void(WheelCursor &)> &move)
{
    // Whoever follows the draw shown hears of the move also when a refused write stopped it.
    struct TellMoved
    {
        Archive *archive;
        ~TellMoved() { Q_EMIT archive->drawMoved(); }
    } tellMoved{this};
    forEachCursor(&WheelCursor::finishEditing);
    for (WheelCursor *cursor : m_cursors)
        move(*cursor);
}

void Archive::priorDraw()
{
    moveTogether(&WheelCursor::prior);
}

void Archive::nextDraw()
{
    moveTogether(&WheelCursor::next);
}

void Archive::lastDraw()
{
    moveTogether(&WheelCursor::last);
}

void Archive::goToDraw(qint64 year, qint64 number)
{
    moveTogether([year, number](WheelCursor &cursor) { cursor.moveToDraw(year, number); });
}

void Archive::editDraw()
{
    forEachCursor(&WheelCursor::edit);
}

} // namespace quintavio
