// The real-device backend: /dev/hidraw* nodes, with identity and report
// descriptor taken from sysfs through libudev, feature reports sent with
// HIDIOCSFEATURE and hot-plug from udev events.
//
// Identity and feature length come from sysfs rather than from the node, so
// a query works for a user who may not open the node (hidraw nodes are often
// root-only until a udev rule grants access).
#include "platform/fdwait.h"
#include "platform/hidbus.h"
#include "platform/hidraw_parse.h"
#include "platform/readfile.h"

#include <libudev.h>
#include <linux/hidraw.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hid::detail {
namespace {

struct UdevUnref {
    void operator()(udev *u) const { udev_unref(u); }
    void operator()(udev_device *d) const { udev_device_unref(d); }
    void operator()(udev_enumerate *e) const { udev_enumerate_unref(e); }
    void operator()(udev_monitor *m) const { udev_monitor_unref(m); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevUnref>;

std::optional<hidraw::HidIdentity> identityOf(udev_device *hidrawDevice)
{
    // The hidraw node carries no identity of its own; its parent on the hid
    // bus does. The parent belongs to hidrawDevice and is not unreferenced.
    udev_device *hidDevice = udev_device_get_parent_with_subsystem_devtype(hidrawDevice, "hid", nullptr);
    if (!hidDevice)
        return std::nullopt;
    const char *hidId = udev_device_get_property_value(hidDevice, "HID_ID");
    return hidId ? hidraw::parseHidId(hidId) : std::nullopt;
}

std::optional<std::uint16_t> featureLengthFromSysfs(udev_device *hidrawDevice)
{
    udev_device *hidDevice = udev_device_get_parent_with_subsystem_devtype(hidrawDevice, "hid", nullptr);
    const char *syspath = hidDevice ? udev_device_get_syspath(hidDevice) : nullptr;
    std::string descriptor;
    if (!syspath || !platform::readWholeFile(std::string(syspath) + "/report_descriptor", descriptor))
        return std::nullopt;
    return hidraw::featureReportByteLength(reinterpret_cast<const std::uint8_t *>(descriptor.data()),
                                           descriptor.size());
}

std::optional<std::uint16_t> featureLengthFromNode(int fd)
{
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return std::nullopt;
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<__u32>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0)
        return std::nullopt;
    return hidraw::featureReportByteLength(descriptor.value, descriptor.size);
}

// "hidraw12" sorts after "hidraw9": order by the node number.
unsigned long nodeNumber(const char *sysname)
{
    const char *digits = sysname;
    while (*digits && (*digits < '0' || *digits > '9'))
        ++digits;
    return std::strtoul(digits, nullptr, 10);
}

// Device paths of the hidraw nodes present now, keyed by device node.
std::vector<std::pair<std::string, std::string>> scanNodes(udev *context)
{
    std::vector<std::pair<unsigned long, std::pair<std::string, std::string>>> found;
    UdevPtr<udev_enumerate> scan(udev_enumerate_new(context));
    if (!scan || udev_enumerate_add_match_subsystem(scan.get(), "hidraw") < 0
        || udev_enumerate_scan_devices(scan.get()) < 0)
        return {};
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(scan.get()))
    {
        // A device that leaves during the scan simply yields no entry.
        UdevPtr<udev_device> node(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (!node)
            continue;
        const char *devnode = udev_device_get_devnode(node.get());
        const auto identity = identityOf(node.get());
        if (!devnode || !identity)
            continue;
        found.push_back(
            {nodeNumber(udev_device_get_sysname(node.get())),
             {devnode, hidraw::buildDevicePath(identity->vendorId, identity->productId, devnode)}});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::string, std::string>> nodes;
    for (auto &f : found)
        nodes.push_back(std::move(f.second));
    return nodes;
}

class HidrawDevice final : public OpenDevice
{
public:
    HidrawDevice(int fd, bool readable, Attributes attributes, std::optional<std::uint16_t> featureLength)
        : m_fd(fd)
        , m_readable(readable)
        , m_attributes(attributes)
        , m_featureLength(featureLength)
    {
    }
    ~HidrawDevice() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HidrawDevice(const HidrawDevice &) = delete;
    HidrawDevice &operator=(const HidrawDevice &) = delete;

    bool attributes(Attributes &attributes) override
    {
        attributes = m_attributes;
        return true;
    }

    bool featureReportLength(std::uint16_t &length) override
    {
        if (!m_featureLength)
            return false;
        length = *m_featureLength;
        return true;
    }

    bool setFeature(const std::uint8_t *data, std::size_t length) override
    {
        // The ioctl number carries the length in a 14-bit field.
        if (m_fd < 0 || !data || length == 0 || length >= (std::size_t(1) << 14)) {
            setLastError(Error::Other);
            return false;
        }
        int result;
        do {
            result = ::ioctl(m_fd, HIDIOCSFEATURE(length), data);
        } while (result < 0 && errno == EINTR);
        if (result >= 0)
            return true;
        // A stalled control transfer is the device saying no.
        setLastError(errno == EPIPE ? Error::Refused : errorFromErrno(errno));
        return false;
    }

    ReadResult read(std::uint8_t *buffer, std::size_t capacity) override
    {
        if (m_cancel.isRaised())
            return {ReadStatus::Closed, 0};
        if (!m_readable) {
            setLastError(Error::Other);
            return {ReadStatus::Gone, 0};
        }
        // The node is non-blocking and the wait is on poll(), because a
        // blocking read() would not return when the handle is closed from
        // another thread; the cancel flag wakes the poll instead.
        for (;;) {
            switch (platform::waitReadable(m_fd, m_cancel, -1)) {
            case platform::WaitResult::Cancelled:
                return {ReadStatus::Closed, 0};
            case platform::WaitResult::Hangup:
            case platform::WaitResult::Error:
                return {ReadStatus::Gone, 0};
            case platform::WaitResult::Timeout:
                continue;
            case platform::WaitResult::Ready:
                break;
            }
            // hidraw hands out one whole report per read and drops what does
            // not fit the buffer.
            const ssize_t n = ::read(m_fd, buffer, capacity);
            if (n >= 0)
                return {ReadStatus::Report, static_cast<std::size_t>(n)};
            if (errno == EAGAIN || errno == EINTR)
                continue;
            // ENODEV or EIO: unplugged.
            return {ReadStatus::Gone, 0};
        }
    }

    void cancel() override { m_cancel.raise(); }
    bool cancelable() const { return m_cancel.isValid(); }

private:
    const int m_fd; // -1 for a query: everything it needs comes from sysfs
    const bool m_readable;
    const Attributes m_attributes;
    const std::optional<std::uint16_t> m_featureLength;
    platform::CancelFlag m_cancel;
};

class HidrawMonitor final : public DeviceMonitor
{
public:
    explicit HidrawMonitor(UdevPtr<udev> context)
        : m_udev(std::move(context))
    {
        if (!m_udev)
            return;
        // Events after udev has applied its rules, so a node that arrives is
        // already accessible.
        m_monitor.reset(udev_monitor_new_from_netlink(m_udev.get(), "udev"));
        if (!m_monitor
            || udev_monitor_filter_add_match_subsystem_devtype(m_monitor.get(), "hidraw", nullptr) < 0
            || udev_monitor_enable_receiving(m_monitor.get()) < 0) {
            m_monitor.reset();
            return;
        }
        // A removal event names only the node; the identity has left sysfs
        // with the device. Remember the paths of nodes present now, after
        // the monitor listens, so none falls between the two.
        for (auto &node : scanNodes(m_udev.get()))
            m_pathByDevnode.insert(std::move(node));
    }

    int fd() const override { return m_monitor ? udev_monitor_get_fd(m_monitor.get()) : -1; }

    std::vector<DeviceChange> readChanges() override
    {
        std::vector<DeviceChange> changes;
        if (!m_monitor)
            return changes;
        errno = 0;
        while (UdevPtr<udev_device> event{udev_monitor_receive_device(m_monitor.get())}) {
            const char *action = udev_device_get_action(event.get());
            const char *devnode = udev_device_get_devnode(event.get());
            if (!action || !devnode)
                continue;
            const std::string act(action);
            if (act == "add") {
                const auto identity = identityOf(event.get());
                if (!identity)
                    continue;
                std::string path = hidraw::buildDevicePath(identity->vendorId, identity->productId, devnode);
                m_pathByDevnode[devnode] = path;
                changes.push_back({DeviceChange::Arrival, std::move(path)});
            } else if (act == "remove") {
                const auto it = m_pathByDevnode.find(devnode);
                if (it == m_pathByDevnode.end())
                    continue;
                changes.push_back({DeviceChange::Removal, std::move(it->second)});
                m_pathByDevnode.erase(it);
            }
            errno = 0;
        }
        // The kernel drops events when the socket's queue is full; what is
        // there now is then the only truth left.
        if (errno == ENOBUFS)
            compareWithNodes(changes);
        return changes;
    }

private:
    void compareWithNodes(std::vector<DeviceChange> &changes)
    {
        std::map<std::string, std::string> now;
        for (auto &node : scanNodes(m_udev.get()))
            now.insert(std::move(node));
        for (const auto &known : m_pathByDevnode) {
            const auto it = now.find(known.first);
            if (it == now.end() || it->second != known.second)
                changes.push_back({DeviceChange::Removal, known.second});
        }
        for (const auto &present : now) {
            const auto it = m_pathByDevnode.find(present.first);
            if (it == m_pathByDevnode.end() || it->second != present.second)
                changes.push_back({DeviceChange::Arrival, present.second});
        }
        m_pathByDevnode = std::move(now);
    }

    UdevPtr<udev> m_udev;
    UdevPtr<udev_monitor> m_monitor;
    std::map<std::string, std::string> m_pathByDevnode;
};

class HidrawBus final : public Bus
{
public:
    HidrawBus()
        : m_udev(udev_new())
    {
    }

    std::vector<std::string> enumerate() override
    {
        std::vector<std::string> paths;
        if (!m_udev)
            return paths;
        for (auto &node : scanNodes(m_udev.get()))
            paths.push_back(std::move(node.second));
        return paths;
    }

    std::unique_ptr<OpenDevice> open(const std::string &devicePath, Access access) override
    {
        const auto parsed = hidraw::parseDevicePath(devicePath);
        if (!m_udev || !parsed) {
            setLastError(m_udev ? Error::NotFound : Error::OutOfResources);
            return nullptr;
        }

        int fd = -1;
        struct stat st {
        };
        if (access == Access::Query) {
            if (::stat(parsed->devnode.c_str(), &st) < 0) {
                setLastError(errorFromErrno(errno));
                return nullptr;
            }
        } else {
            const int flags = access == Access::Read ? O_RDONLY | O_NONBLOCK : O_WRONLY;
            fd = ::open(parsed->devnode.c_str(), flags | O_CLOEXEC);
            if (fd < 0) {
                // EACCES here is the usual root-only node without a udev rule.
                setLastError(errno == ENODEV ? Error::NotFound : errorFromErrno(errno));
                return nullptr;
            }
            if (::fstat(fd, &st) < 0) {
                setLastError(errorFromErrno(errno));
                ::close(fd);
                return nullptr;
            }
        }
        auto fail = [fd](Error error) -> std::unique_ptr<OpenDevice> {
            setLastError(error);
            if (fd >= 0)
                ::close(fd);
            return nullptr;
        };
        if (!S_ISCHR(st.st_mode))
            return fail(Error::NotFound);

        // Node numbers are reused: the node must still be the device that
        // the path was made for.
        UdevPtr<udev_device> node(udev_device_new_from_devnum(m_udev.get(), 'c', st.st_rdev));
        const char *subsystem = node ? udev_device_get_subsystem(node.get()) : nullptr;
        if (!subsystem || std::string(subsystem) != "hidraw")
            return fail(Error::NotFound);
        const auto identity = identityOf(node.get());
        if (!identity || identity->vendorId != parsed->vendorId || identity->productId != parsed->productId)
            return fail(Error::NotFound);

        std::optional<std::uint16_t> featureLength = featureLengthFromSysfs(node.get());
        if (!featureLength && fd >= 0)
            featureLength = featureLengthFromNode(fd);

        Attributes attributes;
        attributes.vendorId = identity->vendorId;
        attributes.productId = identity->productId;
        auto device = std::make_unique<HidrawDevice>(fd, access == Access::Read, attributes, featureLength);
        if (!device->cancelable()) {
            setLastError(Error::OutOfResources);
            return nullptr; // its descriptor goes with it
        }
        return device;
    }

    std::string deviceNode(const std::string &devicePath) override
    {
        const auto parsed = hidraw::parseDevicePath(devicePath);
        return parsed ? parsed->devnode : std::string();
    }

    std::unique_ptr<DeviceMonitor> createMonitor() override
    {
        return std::make_unique<HidrawMonitor>(UdevPtr<udev>(m_udev ? udev_ref(m_udev.get()) : nullptr));
    }

private:
    UdevPtr<udev> m_udev;
};

} // namespace

std::unique_ptr<Bus> makeHidrawBus()
{
    return std::make_unique<HidrawBus>();
}

} // namespace hid::detail
