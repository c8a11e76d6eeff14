// The calibration page: the live wheel angle, the six axes and the 64 button
// lamps from the latest joystick report, each axis's direction switch and
// limits from its axis report, and the axis slots.
#include "tuner/window/lamplook.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include "protocol/blockreports.h"
#include "protocol/joystickreport.h"
#include "quc/switchbutton.h"

namespace {

protocol::InputReport inputReport(const QByteArray &bytes)
{
    return protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()));
}

} // namespace

int Widget::ReadBufferToZreoOneReport()
{
    if (m_joystickReport.isNull())
        return 0;
    const protocol::JoystickState state = protocol::decodeJoystickReport(inputReport(m_joystickReport));

    const QString pressed = tr("image: url(://LedRedThree.png);");
    const QString released = tr("image: url(://LEDGrayG.png);");
    for (int n = 1; n <= protocol::ButtonCount && n <= ledList.size(); ++n)
        setLampLook(ledList.at(n - 1), protocol::buttonPressed(state, n) ? pressed : released);

    ui->gaugeArc->setValue(protocol::wheelAngle(steeringRange, state.wheelPosition));

    GaugeSimple *const gauges[] = {ui->progressBar,   ui->progressBar_2, ui->progressBar_3,
                                   ui->progressBar_4, ui->progressBar_5, ui->progressBar_6};
    for (std::size_t axis = 0; axis < state.axes.size(); ++axis)
        gauges[axis]->setValue(state.axes[axis]);
    return 0;
}

void Widget::applyAxisReport(int axis, const QByteArray &report)
{
    SwitchButton *const switches[] = {ui->switchButton,   ui->switchButton_2, ui->switchButton_3,
                                      ui->switchButton_4, ui->switchButton_5, ui->switchButton_6};
    QLineEdit *const lowerLimits[] = {ui->lineFriction_2, ui->lineFriction_4,  ui->lineFriction_6,
                                      ui->lineFriction_8, ui->lineFriction_10, ui->lineFriction_12};
    QLineEdit *const upperLimits[] = {ui->lineFriction_3, ui->lineFriction_5,  ui->lineFriction_7,
                                      ui->lineFriction_9, ui->lineFriction_11, ui->lineFriction_13};
    const protocol::AxisCalibration calibration = protocol::decodeAxisReport(inputReport(report));
    // The base only ever turns a switch on; off is the user's or a profile's.
    if (calibration.switchOn)
        switches[axis]->setChecked(true);
    lowerLimits[axis]->setText(QString::number(calibration.lower));
    upperLimits[axis]->setText(QString::number(calibration.upper));
}

void Widget::setAxisSwitchState(int axis, bool checked)
{
    axisSwitchStates[axis] = checked ? 1 : 0;
}

void Widget::SetYSwitchButtonValue(bool blcheck)
{
    setAxisSwitchState(0, blcheck);
}
void Widget::SetZSwitchButtonValue(bool blcheck)
{
    setAxisSwitchState(1, blcheck);
}
void Widget::SetRXSwitchButtonValue(bool blcheck)
{
    setAxisSwitchState(2, blcheck);
}
void Widget::SetRYSwitchButtonValue(bool blcheck)
{
    setAxisSwitchState(3, blcheck);
}
void Widget::SetRZSwitchButtonValue(bool blcheck)
{
    setAxisSwitchState(4, blcheck);
}
void Widget::SetRSSwitchButtonValue(bool blcheck)
{
    setAxisSwitchState(5, blcheck);
}

// Limits and switches are shown from the base and kept in profiles; the
// tuner does not upload them.
int Widget::SendYAxisData()
{
    return 0;
}
int Widget::SendZAxisData()
{
    return 0;
}
int Widget::SendRXAxisData()
{
    return 0;
}
int Widget::SendRYAxisData()
{
    return 0;
}
int Widget::SendRZAxisData()
{
    return 0;
}
int Widget::SendRSAxisData()
{
    return 0;
}
