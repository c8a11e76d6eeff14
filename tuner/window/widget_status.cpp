// What the window shows about the base itself: the connection sequence on the
// four status lamps, the status report (status code, firmware version,
// supply voltage, the game effects in use), and the title and profile that
// follow the model.
#include "tuner/window/lamplook.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include "protocol/blockreports.h"
#include "protocol/devicestatus.h"
#include "tuner/profiles/profilefolder.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

namespace {

protocol::InputReport inputReport(const QByteArray &bytes)
{
    return protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()));
}

enum class Lamp { Grey, Red, Green };

// A red light runs down lamps 1 to 3, one a second, then lamp 4 turns green.
constexpr Lamp LampSequence[4][4] = {
    {Lamp::Red, Lamp::Grey, Lamp::Grey, Lamp::Grey},
    {Lamp::Grey, Lamp::Red, Lamp::Grey, Lamp::Grey},
    {Lamp::Grey, Lamp::Grey, Lamp::Red, Lamp::Grey},
    {Lamp::Grey, Lamp::Grey, Lamp::Grey, Lamp::Green},
};

} // namespace

void Widget::usbStatuLedShow()
{
    // Each lamp shows on all three pages.
    QLabel *const lamps[4][3] = {
        {ui->label_47, ui->label_125, ui->label_49},
        {ui->label_50, ui->label_59, ui->label_60},
        {ui->label_51, ui->label_58, ui->label_61},
        {ui->label_54, ui->label_56, ui->label_62},
    };
    const QString looks[] = {tr("image: url(://LedGrayThree.png);"), tr("image: url(://LedRedThree.png);"),
                             tr("image: url(://LedGreenThree.png);")};
    const int step = statusLampStep % 4;
    for (int lamp = 0; lamp < 4; ++lamp) {
        for (QLabel *copy : lamps[lamp])
            setLampLook(copy, looks[static_cast<int>(LampSequence[step][lamp])]);
    }
    // The step survives a removal: the next connection goes on from here.
    statusLampStep = static_cast<quint8>((step + 1) % 4);
    if (statusLampStep == 0)
        statusLampTimer->stop();
}

void Widget::applyStatusReport(const QByteArray &report)
{
    const protocol::DeviceStatus status = protocol::decodeStatusReport(inputReport(report));

    ui->label_16->setText(QString::number(status.firmwareVersion));
    emit ServoVersion(status.firmwareVersion);

    const QString normal = tr("image: url(://LedGreen.png);");
    const QString fault = tr("image: url(://LedRed.png);");
    const QString off = tr("image: url(://LEDGrayG.png);");
    for (int code = 0; code < indicatorImages.size(); ++code) {
        const QString &look =
            code != status.statusCode ? off : (status.statusCode == protocol::StatusNormal ? normal : fault);
        setLampLook(indicatorImages.at(code), look);
    }

    ui->label_33->setText(QString::number(status.voltage));

    // A game that does not use an effect has nothing to tune for it.
    for (const protocol::EffectRow &row : protocol::EffectRows) {
        QLineEdit *edit = nullptr;
        QSlider *slider = nullptr;
        switch (row.effect) {
        case protocol::GameEffect::Constant:
            edit = ui->lineGamesconstant;
            slider = ui->SliderGamesconstant;
            break;
        case protocol::GameEffect::Periodic:
            edit = ui->lineGamesSinOne;
            slider = ui->SliderGamesSinOne;
            break;
        case protocol::GameEffect::Spring:
            edit = ui->lineGamesJump;
            slider = ui->SliderGamesJump;
            break;
        case protocol::GameEffect::Damper:
            edit = ui->lineGamesDamping;
            slider = ui->SliderGamesDamping;
            break;
        case protocol::GameEffect::Friction:
            edit = ui->lineGamesFriction;
            slider = ui->SliderGamesFriction;
            break;
        case protocol::GameEffect::Inertia:
            edit = ui->lineGamesInertia;
            slider = ui->SliderGamesInertia;
            break;
        }
        const bool inUse = protocol::effectInUse(status.effectFlags, row);
        edit->setEnabled(inUse);
        slider->setEnabled(inUse);
    }
}

// Nothing follows from the version yet; the signal is there for it.
int Widget::slot_VersionCheck(quint16)
{
    return 0;
}

void Widget::slot_AppWindowName(quint16 version)
{
    const QString title =
        protocol::isProFirmware(version) ? QStringLiteral("Korvane Pro") : QStringLiteral("Korvane");
    for (QLabel *header : {ui->label_57, ui->label_53, ui->label_126})
        header->setText(title);
}

int Widget::slot_GameModelServoOrSteper(QString Dir, QString fileName)
{
    const QString folder = profiles::applicationFolder() + QStringLiteral("/") + Dir;
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
    currentProfilePath = (folder + QStringLiteral("/%1")).arg(fileName);
    if (!QFile::exists(currentProfilePath)) {
        QMessageBox::information(this, tr("information"), tr("File Not Exists"));
        return -1;
    }
    return 0;
}
