#pragma once

// Test support: looking up a control by its object name, so that a control that is not
// there (renamed, never built) fails the test case that asked for it, naming the
// control, instead of aborting the whole test program on a null pointer.

#include <QObject>
#include <QString>
#include <QTest>

namespace quintavio::test {

// The control named `name` below `parent`. When there is none the current test case
// fails, naming it, and the answer is null for the caller to stop at.
template<class T>
T *findControl(const QObject &parent, const QString &name, const char *file, int line)
{
    T *found = parent.findChild<T *>(name);
    if (!found) {
        QTest::qFail(qPrintable(QStringLiteral("no %1 named \"%2\"").arg(QLatin1String(T::staticMetaObject.className()), name)),
                     file, line);
    }
    return found;
}

// Runs the event loop until a control named `name` is below `parent`, for at most five
// seconds: a window builds the controls under its splash right after its first paint.
inline bool waitForControl(const QObject &parent, const QString &name)
{
    return QTest::qWaitFor([&] { return parent.findChild<QObject *>(name) != nullptr; });
}

} // namespace quintavio::test

// In a test function, or a lambda that returns nothing: declares `var`, the control of
// class Type named `name` below `parent`, and ends the case when it is not there.
#define REQUIRE_CONTROL(var, Type, parent, name)                                                                        \
    Type *var = ::quintavio::test::findControl<Type>((parent), QString(name), __FILE__, __LINE__);                      \
    if (!var)                                                                                                          \
    return

// Anywhere else: the control, or null after failing the case.
#define FIND_CONTROL(Type, parent, name) ::quintavio::test::findControl<Type>((parent), QString(name), __FILE__, __LINE__)
