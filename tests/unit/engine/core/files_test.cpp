#include "engine/core/files.h"
#include "engine/core/program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "support/scratch_dir.h"

namespace {

using engine::FileUtils;
namespace program = engine::program;
using test_support::ScratchDir;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
    }
    void TearDown() override { FileUtils::destroyInstance(); }
    FileUtils* files = nullptr;
    ScratchDir dir;
};

TEST_F(FilesTest, RelativeNamesResolveThroughSearchPathsInOrderThenTheRoot) {
    ScratchDir outside;
    const std::string root = dir / "res";
    dir.write("res/first/both.txt", "first");
    dir.write("res/second/both.txt", "second");
    dir.write("res/second/only-second.txt", "");
    dir.write("res/root-only.txt", "");
    dir.write("res/first/sub/deep.txt", "");
    outside.write("abs-only.txt", "");
    outside.write("both.txt", "absolute");

    files->setResourceRoot(root + "/");  // a trailing slash changes nothing
    files->setSearchPaths({"first", outside.path(), "second"});

    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"both.txt", root + "/first/both.txt"},
        {"only-second.txt", root + "/second/only-second.txt"},
        {"abs-only.txt", outside / "abs-only.txt"},
        {"root-only.txt", root + "/root-only.txt"},
        {"sub/deep.txt", root + "/first/sub/deep.txt"},
        {"missing.txt", ""},
        {"", ""},
        {outside / "both.txt", outside / "both.txt"},  // absolute: as it is
        {outside / "nope.txt", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;

    // A path added at the front wins over the earlier ones.
    files->addSearchPath(outside.path(), /*front=*/true);
    EXPECT_EQ(files->fullPathForFilename("both.txt"), outside / "both.txt");
    EXPECT_EQ(files->getSearchPaths().front(), outside.path());
}

TEST_F(FilesTest, ExistenceTellsFilesFromFolders) {
    dir.write("res/songs/a.clip", "x");
    files->setResourceRoot(dir / "res");
    EXPECT_TRUE(files->isFileExist("songs/a.clip"));
    EXPECT_FALSE(files->isFileExist("songs"));
    EXPECT_TRUE(files->isDirectoryExist("songs"));
    EXPECT_TRUE(files->isDirectoryExist(dir / "res"));
    EXPECT_FALSE(files->isDirectoryExist("songs/a.clip"));
    EXPECT_FALSE(files->isDirectoryExist(dir / "none"));
}

TEST_F(FilesTest, ReadsWholeFilesAsTheyAre) {
    const std::string binary("a\0b\r\nc\xff", 7);
    dir.write("res/bin.dat", binary);
    files->setResourceRoot(dir / "res");
    ASSERT_TRUE(files->getDataFromFile("bin.dat").has_value());
    EXPECT_EQ(*files->getDataFromFile("bin.dat"), binary);
    dir.write("res/empty.txt", "");
    EXPECT_EQ(files->getDataFromFile("empty.txt"), std::optional<std::string>(""));
    EXPECT_FALSE(files->getDataFromFile("missing.txt").has_value());
    EXPECT_FALSE(files->getDataFromFile(dir.path()).has_value());  // a folder is not a file
    EXPECT_EQ(files->getStringFromFile("missing.txt"), "");
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void set(const char* v) {
        if (v)
            setenv(name_, v, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FilesTest, WritableFolderDefaultsToTheProgramsFolderInTheXdgDataFolderAndIsCreated) {
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    home.set(dir.path().c_str());
    const std::string name = program::name(), prefix = program::messagePrefix(), folder = program::dataFolder();
    program::setName("a game", "game", "a-game");
    struct Case {
        const char* xdg;
        std::string expected;
    };
    const std::string xdgDir = dir / "xdg";
    const Case cases[] = {
        {xdgDir.c_str(), xdgDir + "/a-game"},
        {nullptr, dir.path() + "/.local/share/a-game"},
        {"relative/ignored", dir.path() + "/.local/share/a-game"},  // XDG wants absolute paths
    };
    for (const Case& c : cases) {
        xdg.set(c.xdg);
        FileUtils::destroyInstance();
        const std::string w = FileUtils::getInstance()->getWritablePath();
        EXPECT_EQ(w, c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(w));
    }
    FileUtils::getInstance()->setWritablePath(dir / "given/dir/");
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir / "given/dir");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "given/dir"));
    program::setName(name, prefix, folder);
}

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesAndKeepsTheMode) {
    const std::string target = dir / "data.json";
    ASSERT_TRUE(files->writeFileAtomic(target, "first"));
    EXPECT_EQ(ScratchDir::read(target), "first");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(files->writeStringToFile("second, longer", target));
    EXPECT_EQ(ScratchDir::read(target), "second, longer");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_TRUE(files->writeFileAtomic(target, ""));
    EXPECT_EQ(ScratchDir::read(target), "");
    EXPECT_EQ(ScratchDir::list(dir.path()), std::vector<std::string>{"data.json"});  // no temporary left

    // A new file is created as the user's umask says.
    const mode_t oldMask = ::umask(077);
    ASSERT_TRUE(files->writeFileAtomic(dir / "private.json", "x"));
    ::umask(oldMask);
    ASSERT_EQ(::stat((dir / "private.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

int g_writeSteps = 0;

// Saving what a file already holds touches nothing (no temporary, no rename, no sync); any other
// bytes, the same length too, are written; a link is still replaced by a file.
TEST_F(FilesTest, WritingWhatTheFileHoldsLeavesItAsItIs) {
    const std::string target = dir.write("store.json", "{\"a\":1}");
    const std::string elsewhere = dir.write("elsewhere.json", "{\"a\":1}");
    const std::string link = dir / "link.json";
    ASSERT_EQ(::symlink(elsewhere.c_str(), link.c_str()), 0);
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    struct Case {
        const char* what;
        std::string path, data;
        bool written;
    };
    const Case cases[] = {
        {"the same bytes", target, "{\"a\":1}", false},
        {"other bytes of the same length", target, "{\"a\":2}", true},
        {"a longer text", target, "{\"a\":22}", true},
        {"the same bytes again", target, "{\"a\":22}", false},
        {"a link to a file of the same bytes", link, "{\"a\":1}", true},
    };
    FileUtils::setStepHook([] { ++g_writeSteps; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_writeSteps = 0;
        const auto before = inode(c.path);
        ASSERT_TRUE(files->writeFileAtomic(c.path, c.data));
        EXPECT_EQ(ScratchDir::read(c.path), c.data);
        EXPECT_EQ(g_writeSteps > 0, c.written);
        EXPECT_EQ(inode(c.path) != before, c.written);
    }
    FileUtils::setStepHook(nullptr);
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ScratchDir::read(elsewhere), "{\"a\":1}");
}

// Runs fn in a child process and returns its exit status (or -signal).
template <class Fn>
int inChild(Fn fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(FilesTest, FailedWriteLeavesTheTargetAndNoTemporary) {
    const std::string big(1 << 20, 'n');
    struct Case {
        const char* what;
        std::function<std::string()> prepare;  // returns the target path
        bool sizeLimit = false;
    };
    const Case cases[] = {
        {"folder does not exist", [&] { return dir / "no/such/dir/file.txt"; }},
        {"target is a folder",
         [&] {
             std::filesystem::create_directories(dir / "adir/inner");
             return dir / "adir";
         }},
        {"path ends in a slash", [&] { return dir.path() + "/"; }},
        // The write itself fails half way: the file size limit stops it with EFBIG.
        {"write fails", [&] { return dir.write("limited.txt", "old content"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = c.prepare();
        const std::string before = std::filesystem::is_regular_file(target) ? ScratchDir::read(target) : "";
        const auto entriesBefore = ScratchDir::list(dir.path());
        const int result = inChild([&] {
            if (c.sizeLimit) {
                signal(SIGXFSZ, SIG_IGN);
                rlimit lim{64 * 1024, 64 * 1024};
                setrlimit(RLIMIT_FSIZE, &lim);
            }
            return FileUtils::getInstance()->writeFileAtomic(target, big) ? 1 : 0;
        });
        EXPECT_EQ(result, 0) << "the write reported success";
        if (std::filesystem::is_regular_file(target)) {
            EXPECT_EQ(ScratchDir::read(target), before);
        }
        EXPECT_EQ(ScratchDir::list(dir.path()), entriesBefore);
    }
}

TEST_F(FilesTest, ReadOnlyFolderRefusesTheWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string target = dir.write("ro/file.txt", "kept");
    ::chmod((dir / "ro").c_str(), 0555);
    EXPECT_FALSE(files->writeFileAtomic(target, "new"));
    EXPECT_EQ(ScratchDir::read(target), "kept");
    ::chmod((dir / "ro").c_str(), 0755);
}

// A writer killed at any moment leaves the old file or the new one, whole: never a mix, never
// a short file.
TEST_F(FilesTest, KilledWriterNeverLeavesATornFile) {
    const std::string target = dir / "save.dat";
    auto pattern = [](char seed, size_t size) {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + (i * 7) % 23);
        return s;
    };
    const std::string a = pattern('a', 3 << 20);
    const std::string b = pattern('A', (2 << 20) + 12345);
    ASSERT_TRUE(files->writeFileAtomic(target, a));

    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) FileUtils::getInstance()->writeFileAtomic(target, (i % 2) ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string now = ScratchDir::read(target);
        ASSERT_TRUE(now.size() == a.size() || now.size() == b.size()) << "round " << round << ": " << now.size();
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": torn content";
    }
    // What the killed writers left behind goes at the next start, and only that.
    dir.write("save.dat.tmp-keepme-not", "x");
    dir.write("other.dat.tmp-abcdef", "x");
    files->removeStaleTemporaries(target);
    EXPECT_EQ(ScratchDir::list(dir.path()),
              (std::vector<std::string>{"other.dat.tmp-abcdef", "save.dat", "save.dat.tmp-keepme-not"}));
}

}  // namespace
