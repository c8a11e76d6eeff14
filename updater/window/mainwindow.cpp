#include "updater/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/devicepath.h"
#include "devicelink/devicesession.h"
#include "devicelink/logging.h"
#include "images/skinimages.h"
#include "updater/catalogue/firmwarecatalogue.h"
#include "updater/settings/applicationfolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , applicationDir(updater::applicationFolder())
    , vendorIdText(devicelink::WheelVendorText)
    , productIdText(devicelink::productIdText(devicelink::UpdaterIdentity.productId))
    , ui(new Ui::MainWindow)
    , m_transfer(*this)
{
    images::registerSkinImages();
    ui->setupUi(this);
    Slot_CheckFile();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    // The session watches for devices before it looks for one, so a plug-in
    // in between is not missed.
    m_session = new devicelink::DeviceSession(devicelink::UpdaterIdentity, this, this);
    OpenUSBHandle();
    USBRegistration();
    // The reader runs from the start; it reads only while a base is there.
    m_session->startReader(deviceFound);
    createTransferTimers();

    ui->toolButton_3->hide();
    ui->toolButton_2->setEnabled(false);
    ui->toolButton->hide();
    Slot_SetLanguage(0);
}

MainWindow::~MainWindow()
{
    // The reader posts to this window: it ends before the window goes.
    m_session->close();
    delete ui;
}

USBThread *MainWindow::currentReader() const
{
    return m_session->reader();
}

void MainWindow::Slot_SetLanguage(int Language)
{
    Q_UNUSED(Language)
    ui->toolButton_2->setText(tr("DownLoad"));
    ui->TBFlush->setText(tr("Check Update"));
    ui->label_3->setText(tr("DownLoad..."));
}

void MainWindow::SetRoundCircleColor(bool blclockWise, QColor &color)
{
    ui->roundCircle->setClockWise(blclockWise);
    ui->roundCircle->setPieColor1Start(color);
    ui->roundCircle->setPieColor1End(color);
}

void MainWindow::showConnectionState()
{
    QColor color = deviceFound ? QColor(0, 0, 255) : QColor(255, 0, 0);
    SetRoundCircleColor(deviceFound, color);
}

void MainWindow::FlushFileTip(int NUm)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    NUm == 0 ? tr("Update is Successful") : tr("Update failed"), QMessageBox::Yes, this);
    // The reason goes below the message, so the user can act on it.
    if (NUm != 0)
        box.setInformativeText(m_lastFetchError);
    m_lastFetchError.clear();
    box.exec();
    ui->TBFlush->setEnabled(true);
}

void MainWindow::warn(const QString &text)
{
    QMessageBox::warning(this, tr("Warning"), text, QMessageBox::Yes);
}

void MainWindow::on_toolButton_4_clicked()
{
    qCDebug(lcUpdater, "1111111111111111111111111111111111111");
    // Closing the read handle ends the reader's pending read.
    m_session->close();
    qApp->quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_session->close();
    QMainWindow::closeEvent(event);
}

void MainWindow::Slot_CheckFile()
{
    // Every model's folder, so a download for any model has a place to land.
    QDir().mkpath(applicationDir + QStringLiteral("/file"));
    for (const QString &model : catalogue::modelFolders())
        QDir().mkpath(applicationDir + QStringLiteral("/file/") + model);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPos = event->pos();
    }
    QMainWindow::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_pressPos);
    QMainWindow::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QMainWindow::mouseReleaseEvent(event);
}
