// A profile is a file anybody may have edited. Whatever its bytes, reading
// it gives values, and an entry the tuner sets reads back as set, also after
// the document is written out and read again.
#include "fuzzcheck.h"

#include "tuner/profiles/inidocument.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace {

struct Entry {
    const char *group;
    const char *key;
};
// Entries of the real profile and spellings that test the lookup.
const Entry Entries[] = {{"Language", "Languages"}, {"MachineParameters", "SteeringAngle"},
                         {"General", "x"},          {"machineparameters", "steeringangle"},
                         {"", "TopLevel"},          {"A B", "k=v"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The document, then after a NUL the text to set; the length picks the
    // entry.
    const char *bytes = reinterpret_cast<const char *>(data);
    const void *nul = std::memchr(bytes, 0, size);
    const std::size_t documentLength =
        nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - bytes) : size;
    const QByteArray document(bytes, static_cast<int>(documentLength));
    const QString text =
        nul ? QString::fromUtf8(bytes + documentLength + 1, static_cast<int>(size - documentLength - 1))
            : QString();
    const Entry &entry = Entries[size % (sizeof Entries / sizeof Entries[0])];
    const QString group = QString::fromLatin1(entry.group);
    const QString key = QString::fromLatin1(entry.key);

    profiles::decodeIniValue(document);
    profiles::IniDocument ini(document);
    for (const Entry &e : Entries)
        ini.value(QString::fromLatin1(e.group), QString::fromLatin1(e.key));
    if (!nul || !profiles::IniDocument::isUsableKey(key))
        return 0;

    ini.setValue(group, key, text);
    FUZZ_CHECK(ini.value(group, key) == text);
    // Written out and read again, it is still there. Lines ended by a lone
    // carriage return are read as one line with what follows them, so a
    // file with those is left out of this promise.
    bool loneReturn = false;
    for (int i = 0; i < document.size() && !loneReturn; ++i)
        loneReturn = document.at(i) == '\r' && (i + 1 == document.size() || document.at(i + 1) != '\n');
    if (!loneReturn) {
        const profiles::IniDocument reread(ini.bytes());
        FUZZ_CHECK(reread.value(group, key) == text);
    }
    return 0;
}
