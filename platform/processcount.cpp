// The single-instance test: how many running processes of one user carry
// this executable's file name. Linux has no process snapshot, so /proc is walked;
// processes may end while we look, and every read can fail for that reason.
#include "platform/processcount.h"

#include "platform/readfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

std::string baseName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

enum class NameSource { Executable, Argument, Comm, None };

// The executable's file name, from the most trustworthy source we may read.
// /proc/<pid>/exe is the real file but needs the right to trace the process;
// argv[0] is readable for every process but is what the starter passed;
// comm is always there but cut to 15 characters.
NameSource readExecutableName(const std::string &procDir, std::string &name)
{
    char target[4096];
    const ssize_t n = ::readlink((procDir + "/exe").c_str(), target, sizeof target);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof target) {
        std::string path(target, static_cast<std::size_t>(n));
        // A program replaced on disk while it runs still runs.
        constexpr char deleted[] = " (deleted)";
        constexpr std::size_t deletedLength = sizeof deleted - 1;
        if (path.size() > deletedLength
            && path.compare(path.size() - deletedLength, deletedLength, deleted) == 0)
            path.resize(path.size() - deletedLength);
        name = baseName(path);
        return NameSource::Executable;
    }

    std::string content;
    if (platform::readWholeFile(procDir + "/cmdline", content) && !content.empty()) {
        // Arguments are separated by NUL bytes; the first is argv[0].
        name = baseName(content.substr(0, content.find('\0')));
        if (!name.empty())
            return NameSource::Argument;
    }

    // stat holds comm in parentheses (it may itself contain ')') and then
    // the state. A zombie has neither exe nor cmdline left and no longer
    // runs, so it is not counted.
    if (platform::readWholeFile(procDir + "/stat", content)) {
        const std::size_t commStart = content.find('(');
        const std::size_t commEnd = content.rfind(')');
        if (commStart != std::string::npos && commEnd != std::string::npos && commEnd > commStart
            && commEnd + 2 < content.size()) {
            const char state = content[commEnd + 2];
            if (state == 'Z' || state == 'X')
                return NameSource::None;
            name = content.substr(commStart + 1, commEnd - commStart - 1);
            return NameSource::Comm;
        }
    }
    return NameSource::None;
}

bool isProcessDirectory(const char *name)
{
    if (*name == '\0')
        return false;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

} // namespace

int countProcessesNamed(const std::string &executableName, uid_t owner)
{
    if (executableName.empty())
        return 0;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return 0;

    // comm holds at most this many characters of the name.
    constexpr std::size_t CommLength = 15;
    int count = 0;
    while (const dirent *entry = ::readdir(proc)) {
        if (!isProcessDirectory(entry->d_name))
            continue;
        // The process folder belongs to the process's user: one look tells
        // whose it is, before anything is read from it.
        struct stat folder;
        if (::fstatat(::dirfd(proc), entry->d_name, &folder, 0) != 0 || folder.st_uid != owner)
            continue;
        const std::string procDir = std::string("/proc/") + entry->d_name;
        std::string name;
        const NameSource source = readExecutableName(procDir, name);
        switch (source) {
        case NameSource::Executable:
        case NameSource::Argument:
            count += name == executableName ? 1 : 0;
            break;
        case NameSource::Comm:
            // A cut-off comm cannot tell a long name from its longer
            // relatives; only a name that fits is compared.
            if (executableName.size() <= CommLength)
                count += name == executableName ? 1 : 0;
            break;
        case NameSource::None:
            break; // gone while we looked, or a zombie
        }
    }
    ::closedir(proc);
    return count;
}

} // namespace platform
