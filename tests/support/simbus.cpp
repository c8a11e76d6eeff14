/*
 * Gives each test its own simulated HID bus: a temporary folder whose path HIDSIM_DIR holds while
 * the SimBus lives. The variable's earlier value, or its absence, is put back at the end. The bus
 * owns every device it creates, and each device is plugged in unless asked otherwise. Helpers
 * remove and remake the folder, flood it with short-lived files, and convert byte lists.
 */
#include "simbus.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

hidsim::Identity wheelIdentity(std::uint16_t productId, std::uint16_t featureLength,
                               std::uint16_t inputLength)
{
    hidsim::Identity identity;
    identity.vendorId = 0x0483;
    identity.productId = productId;
    identity.featureReportLength = featureLength;
    identity.inputReportLength = inputLength;
    return identity;
}

SimBus::SimBus()
    : m_dir(QStringLiteral("/tmp/hidsim-XXXXXX"))
    , m_previous(qgetenv("HIDSIM_DIR"))
    , m_hadPrevious(qEnvironmentVariableIsSet("HIDSIM_DIR"))
{
    qputenv("HIDSIM_DIR", m_dir.path().toLocal8Bit());
}

SimBus::~SimBus()
{
    // Devices are destroyed first, while HIDSIM_DIR still names their folder, and only then is the
    // environment restored.
    m_devices.clear();
    if (m_hadPrevious)
        qputenv("HIDSIM_DIR", m_previous);
    else
        qunsetenv("HIDSIM_DIR");
}

sim::SimDevice &SimBus::add(const hidsim::Identity &identity, int interfaceIndex, bool plugged)
{
    // Example: the default wheelIdentity with interface 0 yields the path built from vendor 0x0483
    // and product 0x0522.
    return addNamed(sim::devicePathFor(identity.vendorId, identity.productId, interfaceIndex), identity,
                    plugged);
}

sim::SimDevice &SimBus::addNamed(const std::string &devicePath, const hidsim::Identity &identity,
                                 bool plugged)
{
    // Each device sits behind a unique_ptr, so the reference returned to the caller stays valid
    // when the vector grows.
    m_devices.push_back(std::make_unique<sim::SimDevice>(m_dir.path().toStdString(), devicePath, identity));
    if (plugged)
        m_devices.back()->plug();
    return *m_devices.back();
}

bool SimBus::removeFolder()
{
    return QDir(m_dir.path()).removeRecursively();
}

bool SimBus::makeFolder()
{
    return QDir().mkpath(m_dir.path());
}

void SimBus::floodFolder(int files)
{
    const QByteArray base = QFile::encodeName(m_dir.path() + QStringLiteral("/flood-"));
    for (int i = 0; i < files; ++i) {
        const QByteArray name = base + QByteArray::number(i);
        // Each file is created and unlinked at once, so the folder sees one creation and one
        // removal per file and keeps no stray entries; a failed open is ignored and the unlink is
        // still tried.
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        ::unlink(name.constData());
    }
}

sim::Bytes bytes(std::initializer_list<int> values)
{
    sim::Bytes out;
    // Each int is cut to its low byte: 0x1FF becomes 0xFF, and -1 becomes 0xFF.
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

QByteArray toQByteArray(const sim::Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<int>(b.size()));
}

} // namespace testsupport
