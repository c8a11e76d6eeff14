// The window itself: building it in its order, and what the top bar and the
// mouse do (minimise, close, dragging the frameless window).
#include "chanset/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "quc/formfonts.h"
#include "devicelink/devicesession.h"
#include "devicelink/openusb.h"
#include "images/skinimages.h"
#include "protocol/channel.h"

#include <QApplication>
#include <QMouseEvent>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    // Watches for the base before the first look for it, so a plug-in in
    // between is not missed.
    , m_session(new devicelink::DeviceSession(devicelink::ChannelSetterIdentity, this, this))
{
    images::registerSkinImages();
    substituteMissingFormFonts({QStringLiteral("微软雅黑"), QStringLiteral("Aharoni")});
    ui->setupUi(this);

    // One item per channel: index = channel - 1.
    Slot_InitChannel(protocol::LastChannel + 1);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    OpenUSBHandle();
    USBRegistration();

    if (deviceFound && m_session->isOpen()) {
        startReader();
        ReadOrSaveValue();
    }

    // Connected last: filling the box above chose channel 1 without sending it.
    connect(ui->CB_Channel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::EightZeroOneZero);
}

MainWindow::~MainWindow()
{
    // The reader posts to this window: it ends before the window goes.
    m_session->close();
    delete ui;
}

void MainWindow::on_tbtn_min_clicked()
{
    showMinimized();
}

// Nothing is stored and nothing is sent on the way out.
void MainWindow::on_tbtn_close_clicked()
{
    m_session->close();
    QApplication::quit();
}

// The window has no title bar: a left-button drag on any part that no control
// takes moves it.
void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPos = event->localPos().toPoint();
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(pos() + (event->localPos().toPoint() - m_pressPos));
}

void MainWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
