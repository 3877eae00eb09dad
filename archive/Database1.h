#pragma once

#include "archive/WheelCursor.h"

#include <QObject>
#include <QSqlDatabase>

#include <array>
#include <functional>

namespace quintavio {

// The archive holder: the connection behind the alias zentovar and the ten wheel
// cursors Query1..Query10 over it, always moved together in wheel order.
class TDataBase : public QObject
{
    Q_OBJECT

public:
    // Binds the window's cells to the cursors before they open.
    using Binder = std::function<void(TDataBase &)>;

    // Opens the alias, creates the ten cursors, lets `bind` attach the cells, opens the
    // cursors in wheel order (each on its first row) and runs FormCreate. Throws
    // ArchiveError when the alias, a table or a column is missing.
    explicit TDataBase(const Binder &bind, QObject *parent = nullptr);
    // The same over a connection that is already open (tests, the archive tool).
    TDataBase(const QSqlDatabase &db, const Binder &bind, QObject *parent = nullptr);
    ~TDataBase() override;

    // The holder's single instance while it lives.
    static TDataBase *instance();

    // Query1..Query10: wheel 1 (Bari) is query(1).
    WheelCursor &query(int wheel) { return *m_queries.at(static_cast<size_t>(wheel - 1)); }
    QSqlDatabase database() const { return m_db; }

    // The creation event: every cursor to its last row.
    void FormCreate();

    // The synchronised operations: ten calls in wheel order, nothing tested between them.
    void allPrior();
    void allNext();
    void allLast();
    void allEdit();

private:
    void create(const Binder &bind);
    void forEach(void (WheelCursor::*op)());

    QSqlDatabase m_db;
    QString m_connection;
    std::array<WheelCursor *, 10> m_queries{};
};

} // namespace quintavio
