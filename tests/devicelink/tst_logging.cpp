// The diagnostic categories: silent below info until switched on, and one
// rule switches on all of them.
#include "devicelink/logging.h"

#include <QtTest>

namespace {
// Pairs each expected category name with the function that returns it, so one loop can check both
// the name and the enabled levels of all four categories.
struct Category {
    const char *name;
    const QLoggingCategory &(*get)();
};
const Category Categories[] = {
    {"wheelbase.devicelink", lcDeviceLink},
    {"wheelbase.protocol", lcProtocol},
    {"wheelbase.profiles", lcProfiles},
    {"wheelbase.updater", lcUpdater},
};
} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private slots:
    // Each row installs its own rules; resetting them afterwards keeps the next row from
    // inheriting them.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void rules_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QStringList>("debugOn");
        // These must be the same four names as in Categories, because rules() compares each
        // category's name against this list.
        const QStringList all = {"wheelbase.devicelink", "wheelbase.protocol", "wheelbase.profiles",
                                 "wheelbase.updater"};
        QTest::newRow("default") << QString() << QStringList();
        // The wildcard in the middle of the rule matches every category under wheelbase, so one
        // line turns on debug output for all four.
        QTest::newRow("all at once") << QStringLiteral("wheelbase.*.debug=true") << all;
        QTest::newRow("one of them") << QStringLiteral("wheelbase.profiles.debug=true")
                                     << QStringList{"wheelbase.profiles"};
    }
    void rules()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, debugOn);
        // Rules are installed before the categories are queried, so isDebugEnabled reflects this
        // row's setting.
        QLoggingCategory::setFilterRules(rules);
        for (const Category &category : Categories) {
            const QLoggingCategory &c = category.get();
            QCOMPARE(QString::fromLatin1(c.categoryName()), QString::fromLatin1(category.name));
            // Debug must be on exactly for the listed names: in the row "one of them" only
            // wheelbase.profiles is true and the other three are false.
            QCOMPARE(c.isDebugEnabled(), debugOn.contains(QString::fromLatin1(category.name)));
            // Real trouble is still reported when the debug lines are off.
            QVERIFY(c.isWarningEnabled());
        }
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
