#include "engine/core/files.h"
#include "engine/core/program.h"
#include "engine/core/writer_thread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

std::mutex g_instanceMutex;
FileUtils* g_instance = nullptr;

constexpr const char* kDefaultResourceRoot = "resources";

bool isAbsolute(const std::string& p) { return !p.empty() && p.front() == '/'; }

std::string stripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Joins without doubling the separator; an empty side leaves the other as it is.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (name.empty()) return dir;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool statIs(const std::string& path, mode_t type) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IFMT) == type;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string& folder = program::dataFolder();
    if (xdg && isAbsolute(xdg)) return join(xdg, folder);
    const char* home = std::getenv("HOME");
    if (home && *home) return join(join(home, ".local/share"), folder);
    // No home at all (a bare service account): the working directory is the only writable guess.
    return folder + "-data";
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Six characters for a temporary's name: unique enough with O_EXCL retrying on a clash.
std::string temporarySuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<uint64_t> counter{0};
    uint64_t v = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<uint64_t>(::getpid()) << 40) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string s(6, 'A');
    for (char& c : s) {
        v = v * 6364136223846793005ull + 1442695040888963407ull;
        c = kChars[(v >> 33) % 62];
    }
    return s;
}

int fsyncRetry(int fd) {
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

void FileUtils::destroyInstance() {
    // File work still on the writer thread uses the instance: it finishes first.
    writer_thread::waitIdle();
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

FileUtils::FileUtils() : resourceRoot_(stripTrailingSlashes(kDefaultResourceRoot)) {}

void FileUtils::setResourceRoot(const std::string& dir) {
    resourceRoot_ = stripTrailingSlashes(dir);
    ++lookupGeneration_;
}

const std::string& FileUtils::getResourceRoot() const { return resourceRoot_; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    ++lookupGeneration_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
    ++lookupGeneration_;
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths_; }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return exists(filename) ? filename : "";
    for (const std::string& sp : searchPaths_) {
        std::string base = isAbsolute(sp) ? sp : join(resourceRoot_, sp);
        std::string candidate = join(base, filename);
        if (exists(candidate)) return candidate;
    }
    std::string candidate = join(resourceRoot_, filename);
    return exists(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    return !full.empty() && statIs(full, S_IFREG);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (isAbsolute(path)) return statIs(path, S_IFDIR);
    std::string full = fullPathForFilename(path);
    return !full.empty() && statIs(full, S_IFDIR);
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = stripTrailingSlashes(dir);
    ++lookupGeneration_;
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    createDirectory(dir);
    return dir;
}

std::optional<std::string> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return std::nullopt;
    // Not blocking: a FIFO there would otherwise hold the caller until something writes to it.
    int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_mode & S_IFMT) != S_IFREG) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    data.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // The size is only a hint: a file that grows or shrinks while we read is read to its end.
    for (;;) {
        if (got == data.size()) data.resize(data.size() + 4096);
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return getDataFromFile(filename).value_or(std::string());
}

namespace {
thread_local int t_lastWriteError = 0;
std::atomic<FileUtils::StepHook> g_stepHook{nullptr};
void step() {
    if (FileUtils::StepHook hook = g_stepHook.load(std::memory_order_relaxed)) hook();
}
}  // namespace

void FileUtils::setStepHook(StepHook hook) { g_stepHook.store(hook); }

int FileUtils::lastWriteError() { return t_lastWriteError; }

namespace {

// Whether the regular file at `path` (not a link) holds exactly `data`.
bool holdsExactly(const std::string& path, std::string_view data) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) == data.size();
    char buffer[16384];
    for (size_t at = 0; same && at < data.size();) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, data.size() - at));
        if (n < 0 && errno == EINTR) continue;
        same = n > 0 && std::memcmp(buffer, data.data() + at, static_cast<size_t>(n)) == 0;
        if (same) at += static_cast<size_t>(n);
    }
    ::close(fd);
    return same;
}

}  // namespace

bool FileUtils::writeFileAtomic(const std::string& fullPath, std::string_view data) const {
    t_lastWriteError = 0;
    // A file that holds these bytes already is left as it is: written again, it would change
    // nothing on the disk and cost two syncs (the store and the catalogue copy are saved with
    // the same text at every start and exit).
    if (!fullPath.empty() && holdsExactly(fullPath, data)) return true;
    const bool ok = writeFileAtomicOnce(fullPath, data);
    if (!ok && t_lastWriteError == 0) t_lastWriteError = errno ? errno : EIO;
    return ok;
}

bool FileUtils::writeFileAtomicOnce(const std::string& fullPath, std::string_view data) const {
    if (fullPath.empty() || fullPath.back() == '/') return false;
    size_t slash = fullPath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : fullPath.substr(0, slash));

    // The temporary lives in the target's own folder so that the rename never crosses a
    // filesystem (and so stays atomic). A new file gets 0666 less the umask, as any file the
    // user creates; a replaced file keeps its mode.
    std::string tmp;
    int fd = -1;
    step();
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = fullPath + ".tmp-" + temporarySuffix();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            t_lastWriteError = errno;
            return false;
        }
    }
    if (fd < 0) return false;

    struct stat old {};
    bool ok = true;
    if (::stat(fullPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    step();
    ok = ok && writeAll(fd, data);
    ok = ok && fsyncRetry(fd) == 0;
    if (!ok) t_lastWriteError = errno;
    // close() can report a deferred write error (NFS, quota): it counts as a failed write.
    if (::close(fd) != 0 && ok) {
        t_lastWriteError = errno;
        ok = false;
    }
    if (ok) step();
    if (ok && ::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        t_lastWriteError = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }

#ifdef __EMSCRIPTEN__
    // In a browser the files live in memory, mirrored to IndexedDB by the page: a completed write
    // is copied there now, so that a tab closed after it still has it.
    EM_ASM({
        if (Module["persistFiles"]) Module["persistFiles"]();
    });
    return true;
#endif
    // Without this the rename itself may not survive a power cut. Filesystems that cannot sync
    // a folder say EINVAL; there is nothing more to do on them.
    step();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        t_lastWriteError = errno;
        return false;
    }
    bool synced = fsyncRetry(dfd) == 0 || errno == EINVAL;
    if (!synced) t_lastWriteError = errno;
    ::close(dfd);
    return synced;
}

int FileUtils::removeStaleTemporaries(const std::string& fullPath) const {
    const std::filesystem::path target(fullPath);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // Exactly the shape mkostemp gives: the prefix and six characters.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            entry.is_regular_file(ec) && ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool FileUtils::createDirectory(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(fullPath, ec);
    return statIs(fullPath, S_IFDIR);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    step();
    return ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    step();
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace engine
