#pragma once
// What every fuzz target shares: a private scratch folder per process (on /dev/shm when the
// machine has one, so writing an input costs no disk I/O) and writing an input into it for
// readers that only take a path.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace rv318::fuzz {

// The scratch folder of this process, created on first use and removed at a normal exit. It lies
// in RV318_FUZZ_SCRATCH when set (fuzz/run.sh sets it and removes what a crash leaves), else in
// /dev/shm, else in TMPDIR.
inline const std::string &scratchDir()
{
    static const std::string dir = [] {
        const char *base = std::getenv("RV318_FUZZ_SCRATCH");
        if (!base || !*base)
            base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/rv318-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("rv318 fuzz: cannot create a scratch folder");
            std::abort();
        }
        static const std::string removeAtExit = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return pattern;
    }();
    return dir;
}

inline QString scratchPath(const char *name)
{
    return QString::fromStdString(scratchDir() + "/" + name);
}

// Replaces the file `name` in the scratch folder with `size` bytes; returns its path.
inline QString writeScratch(const char *name, const uint8_t *data, size_t size)
{
    const std::string path = scratchDir() + "/" + name;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror("rv318 fuzz: cannot write into the scratch folder");
        std::abort();
    }
    return QString::fromStdString(path);
}

inline QString writeScratch(const char *name, const QByteArray &bytes)
{
    return writeScratch(name, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

// A check of the target's own: reported like a crash, so the input is kept.
#define RV318_FUZZ_CHECK(cond, ...)                                                          \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "rv318 fuzz: check failed: %s\n", #cond);                   \
            std::fprintf(stderr, __VA_ARGS__);                                               \
            std::fputc('\n', stderr);                                                        \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

} // namespace rv318::fuzz
