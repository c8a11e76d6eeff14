/*
 * Keeps one warning box per caller-held pointer: empty text closes it, and other text creates it
 * once and replaces its text.
 */
#include "devicelink/linkproblemnotice.h"

#include <QCoreApplication>

namespace devicelink {

void updateLinkProblemNotice(QPointer<QMessageBox> &notice, QWidget *parent, const QString &problem)
{
    if (problem.isEmpty()) {
        if (notice)
            notice->close();
        return;
    }
    if (!notice) {
        notice =
            new QMessageBox(QMessageBox::Warning, QCoreApplication::translate("DeviceSession", "Warning"),
                            QString(), QMessageBox::Ok, parent);
        notice->setObjectName(QStringLiteral("deviceAccessMessage"));
        notice->setWindowModality(Qt::NonModal);
        // Deleting on close lets the QPointer turn null, so the next problem builds a fresh box.
        notice->setAttribute(Qt::WA_DeleteOnClose);
    }
    notice->setText(problem);
    notice->show();
}

} // namespace devicelink
