#include "tuner/window/widget.h"
#include "ui_widget.h"

#include "images/skinimages.h"
#include "quc/formfonts.h"

#include "devicelink/devicepath.h"
#include "devicelink/devicesession.h"

#include "tuner/profiles/inifile.h"
#include "tuner/profiles/profileentries.h"
#include "tuner/profiles/linevalue.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QScreen>
#include <QTranslator>

// The images and the built-in default profile live in this static library;
// referencing them keeps the linker from dropping them from the program.
static void initImageResources()
{
    images::registerSkinImages();
    Q_INIT_RESOURCE(profiles);
}

namespace {

// A slider move is sent after this pause, so dragging sends once.
constexpr int SendDelayMs = 500;
// Stored 0x80 reports are applied at most this often, the joystick report
// shown at most this often: a fast base does not make the window redraw per
// report.
constexpr int ReportIntervalMs = 100;
constexpr int JoystickIntervalMs = 50;
constexpr int StatusLampStepMs = 1000;
constexpr int PixmapCacheKib = 1024;

// Once per process: every window built afterwards finds the substitutes.
void substituteMissingFormFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ::substituteMissingFormFonts(
        {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Aharoni")});
}

} // namespace

Widget::Widget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Widget)
    , m_productIdText(devicelink::productIdText(devicelink::TunerIdentity.productId))
    // Watches for devices before looking for one, so a plug-in in between is seen.
    , m_session(new devicelink::DeviceSession(devicelink::TunerIdentity, this, this))
{
    initImageResources();
    substituteMissingFormFonts();
    // A lamp given another image style caches a new scaled copy of its image
    // and never uses the old one again; with the button lamps following the
    // base, the default 10 MB cache would slowly fill with them. What the
    // window itself draws from the cache fits in far less.
    QPixmapCache::setCacheLimit(PixmapCacheKib);
    // Frameless before the form exists: changing window flags later re-creates
    // the window and re-polishes every control on all three pages, which
    // costs a good part of the start-up time.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The form comes up on the information page; the texts are applied once
    // more after the translator is in, and the first page is shown last.
    ui->setupUi(this);
    connect(this, SIGNAL(ServoVersion(quint16)), this, SLOT(slot_VersionCheck(quint16)));

    m_translator = new QTranslator(this);
    QCoreApplication::installTranslator(m_translator);
    ui->retranslateUi(this);

    setValidators();
    setUpProfiles();
    ui->lineGramFreeBack->setFocus();
    currentProfilePath = defaultProfilePath();
    askSaveFileName = [](QWidget *owner, const QString &caption, const QString &dir, const QString &filter) {
        return QFileDialog::getSaveFileName(owner, caption, dir, filter);
    };

    // Started by a successful open.
    statusLampTimer = new QTimer(this);
    statusLampTimer->setObjectName(QStringLiteral("statusLampTimer"));
    statusLampTimer->setInterval(StatusLampStepMs);
    connect(statusLampTimer, &QTimer::timeout, this, &Widget::usbStatuLedShow);

    OpenUSBHandle();
    USBRegistration();

    ListOfSliderAndLine();
    ProgressToLinedata();
    if (deviceFound)
        startReader();

    reportTimer = new QTimer(this);
    reportTimer->setObjectName(QStringLiteral("reportTimer"));
    reportTimer->setInterval(ReportIntervalMs);
    connect(reportTimer, &QTimer::timeout, this, &Widget::ReadReportBufferToSetGames);
    // Shows the wheel, axes and buttons from the first report on; idle
    // without one.
    joystickTimer = new QTimer(this);
    joystickTimer->setObjectName(QStringLiteral("joystickTimer"));
    joystickTimer->setInterval(JoystickIntervalMs);
    connect(joystickTimer, &QTimer::timeout, this, &Widget::ReadBufferToZreoOneReport);
    joystickTimer->start();

    machineSendTimer = new QTimer(this);
    machineSendTimer->setInterval(SendDelayMs);
    connect(machineSendTimer, &QTimer::timeout, this, &Widget::SetSendMachineryData);
    gameSendTimer = new QTimer(this);
    gameSendTimer->setInterval(SendDelayMs);
    connect(gameSendTimer, &QTimer::timeout, this, &Widget::SetSendGamesData);

    ui->ForceFeedback->hide();
    // A base present at start is asked for its stored parameters.
    readRequest = 1;
    ReadOrSaveValue();
    ui->frame_16->hide();
    ui->labelJump_2->hide();
    ui->tBtn_ReadFile->hide();

    QString language;
    iniFile->ReadIniFile(currentProfilePath, profiles::LanguageGroup, profiles::LanguageKey, language);
    ui->comboBox->setCurrentIndex(profiles::lineValue(language));
    showPage(0);
    ui->progressBar_2->setTitle(QStringLiteral("Y"));
    ui->progressBar->setTitle(QStringLiteral("X"));
    ui->progressBar_3->setTitle(QStringLiteral("Z"));
    ui->progressBar_4->setTitle(QStringLiteral("RX"));
    ui->progressBar_5->setTitle(QStringLiteral("RY"));
    ui->progressBar_6->setTitle(QStringLiteral("RZ"));

    Slot_ReadFileCombined();
    startProfileListTimer();
    Slot_FilterVersionColtrol(language);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Widget::Slot_DpiofComputer);
}

Widget::~Widget()
{
    // The reader must be gone before the window it posts to is.
    m_session->close();
    delete ui;
}

void Widget::showPage(int index)
{
    ui->stackedWidget->setCurrentIndex(index);
}

void Widget::on_ValueSet_clicked()
{
    showPage(0);
}
void Widget::on_ValueSet_3_clicked()
{
    showPage(0);
}
void Widget::on_ValueSet_2_clicked()
{
    showPage(0);
}
void Widget::on_toolButton_4_clicked()
{
    showPage(1);
}
void Widget::on_toolButton_9_clicked()
{
    showPage(1);
}
void Widget::on_toolButton_7_clicked()
{
    showPage(1);
}
void Widget::on_toolButton_6_clicked()
{
    showPage(2);
}
void Widget::on_toolButton_10_clicked()
{
    showPage(2);
}
void Widget::on_toolButton_8_clicked()
{
    showPage(2);
}

void Widget::on_toolButton_11_clicked()
{
    showMinimized();
}
void Widget::on_toolButton_13_clicked()
{
    showMinimized();
}
void Widget::on_toolButton_clicked()
{
    showMinimized();
}

void Widget::on_toolButton_12_clicked()
{
    quitProgram();
}
void Widget::on_toolButton_14_clicked()
{
    quitProgram();
}
void Widget::on_toolButton_2_clicked()
{
    quitProgram();
}

// High-DPI scaling is the application's; the window's geometry is fixed.
void Widget::Slot_DpiofComputer(qreal dpi)
{
    Q_UNUSED(dpi)
}

void Widget::SetGaugeArcRange(int nnumber)
{
    ui->gaugeArc->setValue(nnumber);
}

void Widget::SetGaugeArcRanges(int Range)
{
    // A new range must not move the needle: the angle shown stays until the
    // next report.
    const double shown = ui->gaugeArc->value();
    steeringRange = static_cast<quint16>(Range);
    ui->gaugeArc->setRange(-(Range / 2), Range / 2);
    ui->gaugeArc->setValue(shown);
}

// The window has no title bar, so a left-button drag anywhere on it that no
// control takes moves it.
void Widget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPos = event->localPos().toPoint();
    }
}

void Widget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(pos() + (event->localPos().toPoint() - m_pressPos));
}

void Widget::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

// A double-click neither maximises the window nor starts a drag.
void Widget::mouseDoubleClickEvent(QMouseEvent *) { }

void Widget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Typed values go to the base on Return, from any field of the page.
        Slot_SengDataFromkeyPressEvent();
        return;
    case Qt::Key_Escape:
        quitProgram();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Nothing is saved or sent on the way out.
void Widget::quitProgram()
{
    // Closing the read handle ends the reader's pending read.
    stopReader();
    QApplication::quit();
}

void Widget::setConnectionLampGrey()
{
    const QString grey = tr("image: url(://LedGrayThree.png);");
    ui->label_54->setStyleSheet(grey);
    ui->label_56->setStyleSheet(grey);
    ui->label_62->setStyleSheet(grey);
}
