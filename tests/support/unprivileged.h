// Access rights mean nothing to root, who may open any file. Tests of a base
// that is present but closed to the user start with this instead of
// QTEST_MAIN: run as root, the process gives up root for good before anything
// else happens, so a socket of mode 000 really is refused.
#pragma once

#include <QApplication>
#include <QtTest>

namespace testsupport {

// False when the process is still root afterwards.
bool dropRootPrivileges();

} // namespace testsupport

#define WHEELBASE_UNPRIVILEGED_TEST_MAIN(TestObject)                                                         \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        if (!testsupport::dropRootPrivileges()) {                                                            \
            qCritical("could not give up root; access tests would pass for the wrong reason");               \
            return 1;                                                                                        \
        }                                                                                                    \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
