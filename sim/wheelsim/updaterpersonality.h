// wheelsim --pid 0x0524: the wheel base in its boot loader, for trying the
// updater. It streams no joystick reports; it answers the version request and
// takes a firmware update, optionally with a fault, and can save the two
// images it received.
#pragma once

#include "sim/model/updatermodel.h"
#include "sim/simdevice.h"

#include <QString>

#include <memory>

class QCommandLineParser;
class QCoreApplication;

namespace sim {

class UpdaterPersonality
{
public:
    UpdaterPersonality();
    ~UpdaterPersonality();

    static void addOptions(QCommandLineParser &parser);
    // False, with the reason, when an option value is unusable.
    bool configure(const QCommandLineParser &parser, std::uint16_t firmwareVersion, QString *error);
    // Answers the device's feature reports; an unplug fault unplugs the
    // device and ends the program.
    void attach(SimDevice &device, QCoreApplication &app);
    // Writes dsp.bin and arm.bin into the --save-images folder, if one was
    // given and anything arrived.
    void saveImages() const;
    QString summary() const;

private:
    std::unique_ptr<UpdaterModel> m_model;
    std::uint16_t m_version = 3106;
    UpdaterFaults m_faults;
    QString m_imageFolder;
};

} // namespace sim
