/*
 * Builds a small window that shows whether the wheel base was found. It opens the device and
 * starts its reader during construction, and tears them down on destruction or on Escape.
 */
#include "tuner/ui/widget.h"

#include "devicelink/devicenotifier.h"
#include "devicelink/devicepath.h"
#include "devicelink/linkstate.h"
#include "devicelink/openusb.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

Widget::Widget(QWidget *parent)
    : QWidget(parent)
    , m_productIdText(devicelink::productIdText(devicelink::TunerIdentity.productId))
    // Watch for devices before looking for one, so a plug-in in between is seen.
    , m_deviceNotifier(new DeviceNotifier(this))
{
    setWindowTitle(tr("Wheel Base Tuner"));
    m_linkLabel = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_linkLabel);
    resize(360, 120);

    // OpenUSBHandle sets deviceFound, so the reader start and the label both depend on it having
    // run first.
    OpenUSBHandle();
    USBRegistration();
    if (deviceFound)
        startReader();
    showLinkState();
}

Widget::~Widget()
{
    // The reader must be gone before its parent, this window, is.
    stopReader();
    devicelink::closeLinkHandles();
}

void Widget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        quitProgram();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Widget::quitProgram()
{
    // The handle is marked invalid after closing, so any later check of it sees it as closed.
    if (devicelink::readHandle != hid::InvalidHandle) {
        hid::close(devicelink::readHandle);
        devicelink::readHandle = hid::InvalidHandle;
    }
    QApplication::quit();
}

void Widget::showLinkState()
{
    if (m_linkLabel)
        m_linkLabel->setText(deviceFound ? tr("Wheel base connected") : tr("No wheel base"));
}
