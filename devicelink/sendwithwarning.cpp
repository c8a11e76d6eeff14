/*
 * Wraps the plain send so that a missing device shows a warning box, and sends without the
 * in-flight guard.
 */
#include "devicelink/sendwithwarning.h"

#include "devicelink/sendreport.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace devicelink {

int sendFeatureReportOrWarn(QWidget *parent, const std::uint8_t *command, std::size_t commandLength,
                            bool deviceFound)
{
    if (!deviceFound) {
        // The Yes/No answer is not read; either button leads to -1.
        QMessageBox::warning(parent, QCoreApplication::translate("MainWindow", "Warning"),
                             QCoreApplication::translate("MainWindow", "Equipment not found"),
                             QMessageBox::Yes, QMessageBox::No);
        return -1;
    }
    // Unguarded: a guarded send in flight does not block this one.
    return sendFeatureReport(command, commandLength, deviceFound, InFlightGuard::Off);
}

} // namespace devicelink
