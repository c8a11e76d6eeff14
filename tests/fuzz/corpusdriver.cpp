// Without libFuzzer (GCC builds) a fuzz target still runs: over every file of
// the corpus folders it is given, and over a fixed number of variations of
// each (bytes flipped, cut, doubled), the same every run. The sanitizer
// builds thereby run the targets' checks under ASan and UBSan in the suite.
#include "fuzzcheck.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A small generator of our own, so every run tries the same inputs.
struct Random {
    std::uint64_t state;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    std::size_t below(std::size_t n) { return n ? next() % n : 0; }
};

void run(const Bytes &input)
{
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

Bytes variation(const Bytes &seed, Random &random)
{
    Bytes out = seed;
    const int edits = 1 + static_cast<int>(random.below(4));
    for (int e = 0; e < edits; ++e) {
        switch (random.below(5)) {
        case 0: // flip a byte
            if (!out.empty())
                out[random.below(out.size())] = static_cast<std::uint8_t>(random.next());
            break;
        case 1: // cut
            out.resize(random.below(out.size() + 1));
            break;
        case 2: // insert a byte
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(random.below(out.size() + 1)),
                       static_cast<std::uint8_t>(random.next()));
            break;
        case 3: // an extreme byte
            if (!out.empty())
                out[random.below(out.size())] = random.below(2) ? 0xFF : 0x00;
            break;
        default: // repeat a piece
            if (!out.empty()) {
                const std::size_t from = random.below(out.size());
                const std::size_t length = 1 + random.below(out.size() - from);
                Bytes piece(out.begin() + static_cast<std::ptrdiff_t>(from),
                            out.begin() + static_cast<std::ptrdiff_t>(from + length));
                out.insert(out.end(), piece.begin(), piece.end());
            }
            break;
        }
    }
    return out;
}

void collect(const std::string &path, std::vector<std::string> &files)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        files.push_back(path);
        return;
    }
    if (DIR *dir = ::opendir(path.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                collect(path + "/" + name, files);
        }
        ::closedir(dir);
    }
}

} // namespace

int main(int argc, char **argv)
{
    constexpr int VariationsPerSeed = 2000;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        collect(argv[i], files);
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no corpus files given\n");
        return 2;
    }
    Random random{0x5eed};
    for (const std::string &file : files) {
        std::ifstream in(file, std::ios::binary);
        const Bytes seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        run(seed);
        for (int i = 0; i < VariationsPerSeed; ++i)
            run(variation(seed, random));
    }
    std::printf("%zu corpus files, %d variations each: no broken promise\n", files.size(), VariationsPerSeed);
    return 0;
}
