/*
 * Maps each form font family that is neither installed nor already substituted to installed
 * Chinese families, preferring a fixed set of named ones and otherwise taking every Simplified
 * Chinese family; with none installed, nothing is mapped.
 */
#include "quc/formfonts.h"

#include <QFont>
#include <QFontDatabase>

void substituteMissingFormFonts(const QStringList &formFamilies)
{
    const QFontDatabase database;
    const QStringList installed = database.families();
    QStringList chinese;
    for (const QString &preferred : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                     QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans SC")}) {
        if (installed.contains(preferred))
            chinese << preferred;
    }
    if (chinese.isEmpty())
        chinese = database.families(QFontDatabase::SimplifiedChinese);
    if (chinese.isEmpty())
        return;
    for (const QString &family : formFamilies) {
        // Families that already have substitutes are skipped, so a second call changes nothing.
        if (!installed.contains(family, Qt::CaseInsensitive) && QFont::substitutes(family).isEmpty())
            QFont::insertSubstitutions(family, chinese);
    }
}
