// What the window does with the base's reports: each one is filed by kind as
// it arrives, and the 0x80 reports are applied to the controls on the 100 ms
// report timer (joystick reports: widget_calibration.cpp; the status report:
// widget_status.cpp).
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include "devicelink/logging.h"
#include "devicelink/usbevent.h"
#include "protocol/blockreports.h"

#include <QTimer>

namespace {

protocol::InputReport inputReport(const QByteArray &bytes)
{
    return protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()));
}

// The axis reports are applied in the order of the axes, not of their codes.
constexpr quint8 AxisBlocks[] = {protocol::Axis1Block, protocol::Axis2Block, protocol::Axis3Block,
                                 protocol::Axis4Block, protocol::Axis5Block, protocol::Axis6Block};

} // namespace

void Widget::customEvent(QEvent *event)
{
    if (event->type() != USBEvent::EventType)
        return;
    const auto *usbEvent = dynamic_cast<USBEvent *>(event);
    if (!usbEvent)
        return;
    const protocol::ReportHeader header = protocol::classify(inputReport(usbEvent->report));
    switch (header.kind) {
    case protocol::ReportKind::Joystick:
        // Shown by the 50 ms joystick timer; only the latest counts.
        m_joystickReport = usbEvent->report;
        return;
    case protocol::ReportKind::Block:
        if (protocol::isStoredBlock(header.blockCode))
            latestBlocks[header.blockCode] = usbEvent->report;
        if (header.blockCode == protocol::MachineBlock)
            qCDebug(lcProtocol) << "ReportByteArrayReacordEightone" << usbEvent->report.toHex(' ');
        if (!reportTimer->isActive())
            reportTimer->start();
        return;
    case protocol::ReportKind::Unhandled:
        return;
    }
}

void Widget::TimerStatius(bool blset)
{
    if (blset)
        reportTimer->start();
    else
        reportTimer->stop();
}

bool Widget::takeBlock(quint8 blockCode, bool onlyWhenChanged, QByteArray &report)
{
    const QByteArray latest = latestBlocks.value(blockCode);
    if (latest.isNull())
        return false;
    QByteArray &handled = handledBlocks[blockCode];
    if (onlyWhenChanged && latest == handled)
        return false;
    handled = latest;
    report = latest;
    return true;
}

int Widget::ReadReportBufferToSetGames()
{
    // One pass per burst: the next 0x80 report starts the timer again.
    reportTimer->stop();

    // Every kind the user can also change here is applied only when the base
    // reports something new: the base sends its status ten times a second,
    // and re-applying an old game or mode report on each of those passes
    // would undo what the user just set before it could be sent.
    QByteArray report;
    if (takeBlock(protocol::MachineBlock, true, report))
        applyMachineReport(report);
    if (takeBlock(protocol::GameBlock, true, report))
        applyGameReport(report);
    if (takeBlock(protocol::ModeBlock, true, report))
        applyModeReport(report);
    for (int axis = 0; axis < protocol::AxisCount; ++axis) {
        if (takeBlock(AxisBlocks[axis], true, report))
            applyAxisReport(axis, report);
    }
    if (takeBlock(protocol::StatusBlock, false, report))
        applyStatusReport(report);
    return 0;
}

// Line edits written here move their sliders through the pair binding, which
// leaves the send flag at 0: the base's own values are not sent back.
void Widget::applyMachineReport(const QByteArray &report)
{
    const protocol::MachineValues v = protocol::decodeMachineReport(inputReport(report));
    ui->lineStreeingAngle->setText(QString::number(v.steeringAngle));
    steeringRange = static_cast<quint16>(v.steeringAngle);
    ui->gaugeArc->setRange(-(v.steeringAngle / 2), v.steeringAngle / 2);
    machineCommandByte = v.command;
    ui->lineGramFreeBack->setText(QString::number(v.forceFeedback));
    ui->lineGramFreeBack_Flider->setText(QString::number(v.filter));
    ui->lineJump->setText(QString::number(v.spring));
    ui->lineDamping->setText(QString::number(v.damper));
    ui->lineInertia->setText(QString::number(v.returnSpeed));
    ui->lineFriction->setText(QString::number(v.friction));
}

void Widget::applyGameReport(const QByteArray &report)
{
    const auto gains = protocol::decodeGameReport(inputReport(report));
    for (int i = 0; i < gamePairs.size() && i < protocol::GameGainCount; ++i)
        gamePairs.at(i).second->setText(QString::number(gains[static_cast<std::size_t>(i)]));
}

void Widget::applyModeReport(const QByteArray &report)
{
    const protocol::ModeSelection mode = protocol::decodeModeReport(inputReport(report));
    // The selection shown is the base's: nothing goes back.
    languageGuard = false;
    // An index the box does not have would leave it blank and send 0xFF with
    // the next change of the other box; such a report keeps the item shown.
    if (mode.motorSpeedIndex >= 0 && mode.motorSpeedIndex < ui->colorComboBox->count())
        ui->colorComboBox->setCurrentIndex(mode.motorSpeedIndex);
    if (mode.gameModeIndex >= 0 && mode.gameModeIndex < ui->colorComboBox_2->count())
        ui->colorComboBox_2->setCurrentIndex(mode.gameModeIndex);
    languageGuard = true;
}
