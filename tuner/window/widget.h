#pragma once

#include "devicelink/usbthread.h"
#include "platform/hidport.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class IniFile;
class QMessageBox;
class QIntValidator;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class QTranslator;
class TxtFile;

namespace devicelink {
class DeviceSession;
}

namespace profiles {
struct SavedEntry;
}

namespace Ui {
class Widget;
}

// The tuner's window: a frameless window with three pages (parameter setting,
// peripheral calibration, software and system information).
class Widget : public QWidget
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Set when the last OpenUSBHandle() found the wheel base, before its
    // handles were opened.
    bool deviceFound = false;
    // Arrival and removal are each handled once per plug-in, although a
    // device with several interfaces announces each of them.
    bool deviceArrived = false;
    bool deviceRemoved = false;
    // Current steering range in degrees; the wheel angle on the gauge is
    // shown against half of it either side of centre.
    quint16 steeringRange = 0;

    USBThread *currentReader() const;
    QByteArray joystickReport() const { return m_joystickReport; }

    // Reports of ID 0x80 by block code: the latest received, and the copy of
    // each as last applied to the controls.
    QMap<quint8, QByteArray> latestBlocks;
    QMap<quint8, QByteArray> handledBlocks;
    // Applies the stored 0x80 reports; started by an arriving one, stops
    // itself, so a burst of reports is applied once.
    QTimer *reportTimer = nullptr;
    // Shows the latest joystick report.
    QTimer *joystickTimer = nullptr;
    // Steps the status lamps after the base was opened.
    QTimer *statusLampTimer = nullptr;
    quint8 statusLampStep = 0;

    // Tuning parameters: slider / line-edit pairs of the machine and game
    // groups, and whether a slider move of the group waits to be sent.
    using SliderPair = QPair<QSlider *, QLineEdit *>;
    QVector<SliderPair> machinePairs;
    QVector<SliderPair> gamePairs;
    quint8 machineSendPending = 0;
    quint8 gameSendPending = 0;
    QTimer *machineSendTimer = nullptr;
    QTimer *gameSendTimer = nullptr;
    // Direction switches Y, Z, RX, RY, RZ, RS: 1 when on.
    QByteArray axisSwitchStates;
    // The 64 button lamps and the nine status-code lamps, in name order.
    QVector<QLabel *> ledList;
    QVector<QLabel *> indicatorImages;

    // Byte 4 of the next machine report, and the read and save requests of
    // the next read/save request.
    quint8 machineCommandByte = 0;
    quint8 readRequest = 0;
    quint8 saveRequest = 0;
    // While false, selection changes of the mode boxes are not sent.
    bool languageGuard = false;

    // The profile Save writes to.
    QString currentProfilePath;
    IniFile *iniFile = nullptr;
    TxtFile *txtFile = nullptr;
    QTimer *profileListTimer = nullptr;
    // How Save As asks for a file name (tests answer it themselves).
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> askSaveFileName;

public slots:
    int OpenUSBHandle();
    int USBRegistration();
    int SendDataToUsb(const unsigned char *WriteToDeiverBuffer);
    void slot_CloseUSBthread();

    void Slot_DpiofComputer(qreal dpi);
    void SetGaugeArcRange(int nnumber);
    void SetGaugeArcRanges(int Range);

    // Parameters and their controls.
    void ListOfSliderAndLine();
    void ProgressToLinedata();
    int InitSliderValue();
    void Slot_SetLabelStyle();
    void SetSomeWidgetPower(bool blPower, int nnumber);
    void SetYSwitchButtonValue(bool blcheck);
    void SetZSwitchButtonValue(bool blcheck);
    void SetRXSwitchButtonValue(bool blcheck);
    void SetRYSwitchButtonValue(bool blcheck);
    void SetRZSwitchButtonValue(bool blcheck);
    void SetRSSwitchButtonValue(bool blcheck);
    int Slot_FilterVersionColtrol(QString Language);

    // Chinese and English (widget_language.cpp).
    void SetWidgetLanguage(int index);
    void on_comboBox_activated(int index);

    // Reports from the base (widget_reports.cpp).
    int ReadReportBufferToSetGames();
    void TimerStatius(bool blset);

    // The calibration page: live inputs and the axes (widget_calibration.cpp).
    int ReadBufferToZreoOneReport();
    int SendYAxisData();
    int SendZAxisData();
    int SendRXAxisData();
    int SendRYAxisData();
    int SendRZAxisData();
    int SendRSAxisData();

    // The base itself: lamps, status, version and model (widget_status.cpp).
    void usbStatuLedShow();
    int slot_VersionCheck(quint16 data);
    void slot_AppWindowName(quint16 data);
    int slot_GameModelServoOrSteper(QString Dir, QString fileName);

    // Sending the settings.
    int SetSendMachineryData();
    int SetSendGamesData();
    int ReadOrSaveValue();
    int EightZeroZeroFour();
    int EightZeroOneZero();
    void Slot_SengDataFromkeyPressEvent();
    void on_toolButton_3_clicked();
    void on_tbt_readdata_clicked();
    void on_ForceFeedback_clicked();

    // Profiles.
    int TxtAndIniFile(QString stDirPath, QString stFileName);
    void Slot_ReadFileCombined();
    void Slit_InitcbReadFile();
    void Slot_CB_ReadFile();
    void on_tbt_savedata_clicked();
    void on_toolButton_5_clicked();
    int SaveAsPower();

    // Bound by object name when the form is built.
    void on_ValueSet_clicked();
    void on_ValueSet_3_clicked();
    void on_ValueSet_2_clicked();
    void on_toolButton_4_clicked();
    void on_toolButton_9_clicked();
    void on_toolButton_7_clicked();
    void on_toolButton_6_clicked();
    void on_toolButton_10_clicked();
    void on_toolButton_8_clicked();
    void on_toolButton_11_clicked();
    void on_toolButton_13_clicked();
    void on_toolButton_clicked();
    void on_toolButton_12_clicked();
    void on_toolButton_14_clicked();
    void on_toolButton_2_clicked();

signals:
    // Declared for the device's reports; only ServoVersion is emitted, with
    // the firmware version of every status report applied.
    void DeviceRemove();
    void StartTimer(bool blset);
    void ReadExternHidReport();
    void ReadGamesHidReport();
    void ReadSixthByteDataReport();
    void ServoVersion(quint16 number);

protected:
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onDeviceArrived(const QString &devicePath);
    void onDeviceRemoved(const QString &devicePath);
    void onBaseOpenFinished(bool connected);
    void showOpenResult();
    void startReader();
    void stopReader();
    void quitProgram();
    void showPage(int index);
    void setValidators();
    void bindPairs(const QVector<SliderPair> &pairs, QTimer *Widget::*sendTimer, quint8 Widget::*sendPending);
    void setAxisSwitchState(int axis, bool checked);
    void createDeviceTimers();
    // The latest report of a block code when there is one to apply: always,
    // or only when it differs from the one applied last. Records it as
    // applied.
    bool takeBlock(quint8 blockCode, bool onlyWhenChanged, QByteArray &report);
    void applyMachineReport(const QByteArray &report);
    void applyGameReport(const QByteArray &report);
    void applyModeReport(const QByteArray &report);
    void applyAxisReport(int axis, const QByteArray &report);
    void applyStatusReport(const QByteArray &report);
    void setUpProfiles();
    void startProfileListTimer();
    QString defaultProfilePath() const;
    QString savedEntryText(const profiles::SavedEntry &entry) const;
    // Writes the first `count` entries in one go; warns when they could not
    // be written.
    bool writeProfileEntries(const QString &path, int count, bool saveAs);
    // Loads the profile chosen in the list into the controls.
    enum class ProfileLoad { Loaded, NoSelection, Missing, Unreadable };
    ProfileLoad loadSelectedProfile();
    void setConnectionLampGrey();
    void showDeviceAccessProblem();

    Ui::Widget *ui;
    const QString m_productIdText;
    // The one owner of the base's handles and reader.
    devicelink::DeviceSession *m_session = nullptr;
    QPointer<QMessageBox> m_accessMessage;
    QTranslator *m_translator = nullptr;
    QIntValidator *m_angleValidator = nullptr;
    QByteArray m_joystickReport;
    bool m_dragging = false;
    QPoint m_pressPos;
};
