// A simulated HID bus in a temporary folder for one test: HIDSIM_DIR points at
// it while the fixture lives, and the devices it made are unplugged at the end.
#pragma once

#include "sim/simdevice.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace testsupport {

hidsim::Identity wheelIdentity(std::uint16_t productId = 0x0522, std::uint16_t featureLength = 64,
                               std::uint16_t inputLength = 20);

class SimBus
{
public:
    SimBus();
    ~SimBus();

    QString directory() const { return m_dir.path(); }

    // Creates a device named after its identity ("hid#vid_…&pid_…#N") and,
    // unless told otherwise, plugs it in.
    sim::SimDevice &add(const hidsim::Identity &identity, int interfaceIndex = 0, bool plugged = true);
    // Same, with an explicit device path (for odd names and ordering).
    sim::SimDevice &addNamed(const std::string &devicePath, const hidsim::Identity &identity,
                             bool plugged = true);

    // The bus folder goes away (with whatever is left in it) and comes back
    // empty, as a tmpfs that is cleared and made again.
    bool removeFolder();
    bool makeFolder();
    // Makes and removes this many files that are no devices, one change
    // each, without giving anyone a chance to read them: more than the
    // kernel queues for a watch makes it drop the changes after.
    void floodFolder(int files);

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
    std::vector<std::unique_ptr<sim::SimDevice>> m_devices;
};

sim::Bytes bytes(std::initializer_list<int> values);
QByteArray toQByteArray(const sim::Bytes &bytes);

} // namespace testsupport
