#include "tools/editor/AtomicFile.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace ironmoat::editor {

namespace fs = std::filesystem;

namespace {

std::string describe(int error) {
    return std::generic_category().message(error);
}

long processId() {
#if defined(_WIN32)
    return static_cast<long>(::_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

// A fresh random part for every temporary name: the process id alone is
// shared by two threads, and on some systems by two processes over time.
std::string randomPart() {
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    std::seed_seq seed{
        device(), device(),
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
        counter.fetch_add(1)};
    std::mt19937 random(seed);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string part;
    for (int i = 0; i < 10; ++i) {
        part += digits[random() % 36];
    }
    return part;
}

// The file a save replaces: a symbolic link is followed to the file it
// names (through a chain of links), so the link itself stays a link.
fs::path finalTarget(fs::path target) {
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) {
            return target;
        }
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            return target;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

#if defined(_WIN32)
using Handle = int;
Handle createExclusive(const fs::path& file) {
    return ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
bool writeAll(Handle handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int n =
            ::_write(handle, bytes.data() + done,
                     static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1u << 30)));
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
bool syncFile(Handle handle) {
    return ::_commit(handle) == 0;
}
bool closeFile(Handle handle) {
    return ::_close(handle) == 0;
}
#else
using Handle = int;
Handle createExclusive(const fs::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
bool writeAll(Handle handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
bool syncFile(Handle handle) {
    return ::fsync(handle) == 0;
}
bool closeFile(Handle handle) {
    return ::close(handle) == 0;
}
#endif

// Makes the rename durable: until the folder itself is on the disk, a
// crash may bring back the old directory entry. File systems that cannot
// sync a folder (EINVAL) keep their entries by other means.
std::optional<int> syncFolder(const fs::path& folder) {
#if defined(_WIN32)
    (void)folder;
    return std::nullopt; // NTFS journals its directory entries
#else
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    std::optional<int> result;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        result = errno;
    }
    ::close(fd);
    return result;
#endif
}

} // namespace

std::optional<std::string> AtomicFile::write(const fs::path& link, const std::string& bytes) {
    const fs::path target = finalTarget(link);
    const fs::path folder = target.parent_path();
    // A name no other writer of the folder uses: the process id and a random
    // part, and created only when no such file exists yet.
    fs::path temporary;
    Handle handle = -1;
    for (int attempt = 0; attempt < 100 && handle < 0; ++attempt) {
        fs::path name = ".";
        name += target.filename();
        name += ".saving-" + std::to_string(processId()) + "-" + randomPart();
        temporary = folder / name;
        handle = createExclusive(temporary);
        if (handle < 0 && errno != EEXIST) {
            break;
        }
    }
    if (handle < 0) {
        return "cannot create " + temporary.string() + ": " + describe(errno);
    }
    bool ok = writeAll(handle, bytes);
    int error = ok ? 0 : errno;
#if !defined(_WIN32)
    // The map keeps its permissions (and its group where the system allows).
    struct stat old {};
    if (ok && ::stat(target.c_str(), &old) == 0) {
        if (::fchmod(handle, old.st_mode & 07777) != 0) {
            ok = false;
            error = errno;
        }
        (void)!::fchown(handle, static_cast<uid_t>(-1), old.st_gid);
    }
#endif
    // The content must be on the disk before the rename makes it the map;
    // otherwise a crash could leave an empty file under the map's name.
    if (ok && !syncFile(handle)) {
        ok = false;
        error = errno;
    }
    if (!closeFile(handle) && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "cannot write " + temporary.string() + ": " + describe(error);
    }
    std::error_code renameError;
    fs::rename(temporary, target, renameError);
    if (renameError) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "cannot replace " + target.string() + ": " + renameError.message();
    }
    if (const std::optional<int> syncError = syncFolder(folder)) {
        return "saved " + target.string() +
               ", but its folder could not be synced to the disk: " + describe(*syncError);
    }
    return std::nullopt;
}

std::optional<std::string> AtomicFile::read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace ironmoat::editor
