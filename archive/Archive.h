#pragma once

#include "archive/WheelCursor.h"
#include "common/Wheels.h"

#include <QObject>
#include <QSqlDatabase>

#include <array>
#include <functional>

namespace quintavio {

// The draw archive: the connection behind the alias zentovar and the ten wheel cursors
// Query1..Query10 over it, always moved together in wheel order.
//
// It opens in two phases: the constructor makes the connection and the cursors, the
// window then connects its cells to the cursors, and open() reads the tables and moves
// every cursor to the last draw.
class Archive : public QObject
{
    Q_OBJECT

public:
    // Opens the alias. Throws ArchiveError when it leads nowhere.
    explicit Archive(QObject *parent = nullptr);
    // The same over a connection that is already open (tests, benchmarks).
    explicit Archive(const QSqlDatabase &db, QObject *parent = nullptr);
    ~Archive() override;

    // Opens the cursors in wheel order and moves each to its last row. Throws
    // ArchiveError when a table or a column is missing, or a table cannot be read; the
    // cursors are then closed again.
    void open();

    // The cursor of wheel 1..10 (1 is Bari).
    WheelCursor &cursor(int wheel) { return *m_cursors.at(static_cast<size_t>(wheel - 1)); }
    QSqlDatabase database() const { return m_db; }

    // The synchronised moves: every pending correction is written first, wheel by wheel,
    // and only then do the ten cursors move, so that the table always shows one draw. A
    // refused write moves no cursor: the wheels after it keep their corrections pending,
    // and the next move tries again. editDraw() puts the ten rows into edit state.
    void priorDraw();
    void nextDraw();
    void lastDraw();
    void editDraw();
    // Every wheel to the draw `year`/`number` (ANNO, CONCORSO), or to the last one before
    // it: a move like the others, writing a pending correction first.
    void goToDraw(qint64 year, qint64 number);

Q_SIGNALS:
    // A synchronised move ended, or was stopped by a refused write.
    void drawMoved();
    // A correction of a wheel's row was written to the archive.
    void drawWritten();

private:
    void createCursors();
    void closeCursors();
    void forEachCursor(void (WheelCursor::*operation)());
    void moveTogether(const std::function<void(WheelCursor &)> &move);

    QSqlDatabase m_db;
    QString m_connection; // the connection's name when the archive opened it itself
    std::array<WheelCursor *, wheelCount> m_cursors{};
};

} // namespace quintavio
