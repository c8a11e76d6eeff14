// Sending the force-feedback settings: the machine and game reports, the
// read/save request and the mode report.
#include "devicelink/logging.h"
#include "protocol/commandframes.h"
#include "tuner/profiles/linevalue.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include <QTimer>

int Widget::SetSendMachineryData()
{
    // Nothing moved since the last send: the timer keeps ticking idle.
    if (machineSendPending == 0)
        return -1;
    machineSendTimer->stop();

    protocol::MachineValues values;
    values.steeringAngle = profiles::lineValue(ui->lineStreeingAngle->text());
    values.command = machineCommandByte;
    values.forceFeedback = profiles::lineValue(ui->lineGramFreeBack->text());
    values.filter = profiles::lineValue(ui->lineGramFreeBack_Flider->text());
    values.spring = profiles::lineValue(ui->lineJump->text());
    values.damper = profiles::lineValue(ui->lineDamping->text());
    values.returnSpeed = profiles::lineValue(ui->lineInertia->text());
    values.friction = profiles::lineValue(ui->lineFriction->text());
    const protocol::CommandFrame frame = protocol::machineReport(values);
    SendDataToUsb(frame.data());
    // A centre request goes out once.
    machineCommandByte = 0;
    return 0;
}

int Widget::SetSendGamesData()
{
    if (gameSendPending == 0)
        return -1;
    gameSendTimer->stop();

    std::array<int, 6> gains{};
    for (std::size_t i = 0; i < gains.size(); ++i)
        gains[i] = profiles::lineValue(gamePairs.at(static_cast<int>(i)).second->text());
    const protocol::CommandFrame frame = protocol::gameReport(gains);
    SendDataToUsb(frame.data());
    return 0;
}

int Widget::ReadOrSaveValue()
{
    const protocol::CommandFrame frame = protocol::readSaveRequest(readRequest, saveRequest);
    readRequest = 0;
    saveRequest = 0;
    SendDataToUsb(frame.data());
    return 0;
}

int Widget::EightZeroZeroFour()
{
    // Index changes made while texts are replaced, or from the device's own
    // report, are not sent back.
    if (!languageGuard)
        return -1;
    qCDebug(lcProtocol, "I am  Coming....................");
    const protocol::CommandFrame frame =
        protocol::modeReport(ui->colorComboBox->currentIndex(), ui->colorComboBox_2->currentIndex());
    SendDataToUsb(frame.data());
    return 0;
}

int Widget::EightZeroOneZero()
{
    return 0;
}

void Widget::Slot_SengDataFromkeyPressEvent()
{
    if (ui->stackedWidget->currentIndex() != 0)
        return;
    // A group whose flag is already set has a slider change waiting for its
    // timer.
    if (machineSendPending == 0) {
        machineSendPending = 1;
        SetSendMachineryData();
    }
    if (gameSendPending == 0) {
        gameSendPending = 1;
        SetSendGamesData();
    }
}

void Widget::on_toolButton_3_clicked()
{
    machineCommandByte = protocol::CentreWheelCommand;
    machineSendPending = 1;
    SetSendMachineryData();
}

void Widget::on_tbt_readdata_clicked()
{
    readRequest = 1;
    ReadOrSaveValue();
}

void Widget::on_ForceFeedback_clicked()
{
    SetSendMachineryData();
}
