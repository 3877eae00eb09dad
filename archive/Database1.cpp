#include "archive/Database1.h"

#include "archive/Alias.h"
#include "archive/Wheels.h"

namespace quintavio {

namespace {
TDataBase *g_instance = nullptr;
const QString kConnection = QStringLiteral("zentovar");
} // namespace

TDataBase::TDataBase(const Binder &bind, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DataBase"));
    m_db = openAlias(kConnection);
    m_connection = kConnection;
    try {
        create(bind);
    } catch (...) {
        for (WheelCursor *query : m_queries) {
            if (query)
                query->close();
        }
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

TDataBase::TDataBase(const QSqlDatabase &db, const Binder &bind, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("DataBase"));
    create(bind);
}

void TDataBase::create(const Binder &bind)
{
    for (int k = 1; k <= kWheelCount; ++k) {
        const auto &wheel = kWheels[static_cast<size_t>(k - 1)];
        m_queries[static_cast<size_t>(k - 1)] =
            new WheelCursor(QStringLiteral("Query%1").arg(k), QLatin1String(wheel.table), this);
    }
    if (bind)
        bind(*this);
    for (WheelCursor *query : m_queries)
        query->open(m_db);
    g_instance = this;
    FormCreate();
}

TDataBase::~TDataBase()
{
    if (g_instance == this)
        g_instance = nullptr;
    // Closing discards a correction still pending: nothing of it is written.
    for (WheelCursor *query : m_queries) {
        if (query)
            query->close();
    }
    if (!m_connection.isEmpty()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

TDataBase *TDataBase::instance()
{
    return g_instance;
}

void TDataBase::forEach(void (WheelCursor::*op)())
{
    for (WheelCursor *query : m_queries)
        (query->*op)();
}

void TDataBase::FormCreate()
{
    forEach(&WheelCursor::last);
}

void TDataBase::allPrior()
{
    forEach(&WheelCursor::prior);
}

void TDataBase::allNext()
{
    forEach(&WheelCursor::next);
}

void TDataBase::allLast()
{
    forEach(&WheelCursor::last);
}

void TDataBase::allEdit()
{
    forEach(&WheelCursor::edit);
}

} // namespace quintavio
