#pragma once

#include <sys/stat.h>
#include <QString>
#include <initializer_list>
#include <string>
#include <utility>

namespace test {

// The modes of a site's folders and files.
inline constexpr mode_t SiteFolderMode = S_ISGID | 0770;
inline constexpr mode_t SiteFileMode = 0660;

// A mode as it is written ("2770").
std::string Octal(mode_t mode);

// stat() of a path, failing the test when there is nothing there.
struct stat StatOf(const QString& path);

// Each path below root has its mode and the group of root.
void ExpectGroupOnly(const QString& root, std::initializer_list<std::pair<QString, mode_t>> paths);

// The process's umask for the length of a test.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

}  // namespace test
