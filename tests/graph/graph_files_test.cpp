// load_file and save_file against real files in a temporary folder.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "graph/graph.h"

namespace {

using Bytes = std::vector<char>;

class GraphFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/graph_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    remove_tree(folder_);
    rmdir(folder_.c_str());
  }

  std::string path(const char* name) const { return folder_ + "/" + name; }

  static void write(const std::string& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
  }
  static Bytes read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder_.c_str())) {
      while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    return names;
  }

  // Removes what the folder holds, folders included.
  static void remove_tree(const std::string& folder) {
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string full = folder + "/" + name;
        struct stat st {};
        if (lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
          remove_tree(full);
          rmdir(full.c_str());
        } else {
          unlink(full.c_str());
        }
      }
      closedir(dir);
    }
  }

  std::string folder_;
};

const Bytes kAwkward = {'a', '\n', '\r', '\n', '\0', 'b', '\x1a', '\xff', '\0', '\r'};

TEST_F(GraphFiles, RoundTripKeepsEveryByte) {
  const std::string file = path("dati.bin");
  ASSERT_EQ(save_file(file.c_str(), kAwkward.data(), static_cast<int>(kAwkward.size())), 0);
  EXPECT_EQ(read(file), kAwkward);
  Bytes back(kAwkward.size(), '?');
  ASSERT_EQ(load_file(file.c_str(), back.data(), static_cast<int>(back.size())), 0);
  EXPECT_EQ(back, kAwkward);
  EXPECT_EQ(entries(), std::vector<std::string>{"dati.bin"}) << "no temporary file left";
}

TEST_F(GraphFiles, SaveReplacesAnOldFileKeepingItsPermissions) {
  const std::string file = path("vecchio.bin");
  write(file, Bytes(100, 'x'));
  chmod(file.c_str(), 0640);
  ASSERT_EQ(save_file(file.c_str(), "nuovo", 5), 0);
  EXPECT_EQ(read(file), (Bytes{'n', 'u', 'o', 'v', 'o'}));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(GraphFiles, MissingFileLeavesTheBufferAlone) {
  Bytes buffer(8, '?');
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_file(path("assente.bin").c_str(), buffer.data(), 8), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(buffer, Bytes(8, '?'));
}

TEST_F(GraphFiles, MissingFolderCannotBeSavedTo) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(save_file(path("nessuna/dati.bin").c_str(), "abc", 3), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open output file.\n");
}

TEST_F(GraphFiles, ShortFileLoadsWhatItHoldsAndLeavesTheRest) {
  const std::string file = path("corto.bin");
  write(file, {'1', '2', '3'});
  Bytes buffer(8, '?');
  EXPECT_EQ(load_file(file.c_str(), buffer.data(), 8), 0);
  EXPECT_EQ(buffer, (Bytes{'1', '2', '3', '?', '?', '?', '?', '?'}));
}

// Writes fail past a file size limit, as on a full disk. Small saves fail when
// the buffered bytes are flushed at close, large ones in the write itself.
TEST_F(GraphFiles, FailedWriteKeepsTheOldFile) {
  const std::string file = path("prezioso.bin");
  const Bytes old(64, 'o');
  for (const size_t size : {size_t{200}, size_t{1} << 20}) {
    SCOPED_TRACE(size);
    write(file, old);
    const Bytes data(size, 'n');

    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved);
    rlimit limit{}, saved_limit{};
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    limit = saved_limit;
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    testing::internal::CaptureStderr();
    const int result = save_file(file.c_str(), data.data(), static_cast<int>(size));
    const std::string message = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    sigaction(SIGXFSZ, &saved, nullptr);

    EXPECT_EQ(result, 1);
    EXPECT_NE(message, "");
    EXPECT_EQ(read(file), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"prezioso.bin"}) << "no temporary file left";
  }
}

// save_file in a child process, as the user uid (−1: the caller); its result
// and what it wrote to standard error.
struct Saved {
  int result = -1;
  std::string message;
};
Saved save_as(int uid, const std::string& file, const std::string& bytes) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 2);
    close(out[0]);
    if (uid >= 0 &&
        (setgid(static_cast<gid_t>(uid)) != 0 || setuid(static_cast<uid_t>(uid)) != 0)) {
      _exit(100);
    }
    _exit(save_file(file.c_str(), bytes.data(), static_cast<int>(bytes.size())));
  }
  close(out[1]);
  Saved saved;
  char chunk[256];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) {
    saved.message.append(chunk, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) saved.result = WEXITSTATUS(status);
  return saved;
}

std::string text_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool make_file(const std::string& file, const std::string& text, mode_t mode, int owner = -1) {
  std::ofstream(file, std::ios::binary) << text;
  return chmod(file.c_str(), mode) == 0 &&
         (owner < 0 ||
          chown(file.c_str(), static_cast<uid_t>(owner), static_cast<gid_t>(owner)) == 0);
}

mode_t type_of(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

constexpr int kNobody = 65534;

// A save reaches the file a plain open for writing reaches, with the same
// answer, whatever the target is. The folder is 0755 so that another user can
// reach it; "own" is a folder of that user's.
TEST_F(GraphFiles, SaveWritesWhatOpeningTheNameForWritingWrites) {
  const bool root = geteuid() == 0;
  chmod(folder_.c_str(), 0755);
  const std::string f = folder_;
  struct Target {
    const char* name;
    bool needs_root;
    std::function<std::string()> make;  // the name saved to
    int uid;                            // saved as this user, −1 the caller
    int result;
    const char* message;
    std::function<void(const std::string&)> check;
  };
  const std::string fresh = "nuovo";
  const Target targets[] = {
      {"a symbolic link: the linked file written, the link kept", false,
       [&] {
         make_file(f + "/linked", "old", 0644);
         symlink("linked", (f + "/link").c_str());
         return f + "/link";
       },
       -1, 0, "",
       [&](const std::string&) {
         EXPECT_EQ(type_of(f + "/link"), S_IFLNK);
         EXPECT_EQ(text_of(f + "/linked"), fresh);
       }},
      {"a second hard link sees the new bytes", false,
       [&] {
         make_file(f + "/one", "old", 0644);
         link((f + "/one").c_str(), (f + "/two").c_str());
         return f + "/one";
       },
       -1, 0, "", [&](const std::string&) { EXPECT_EQ(text_of(f + "/two"), fresh); }},
      {"a FIFO stays a FIFO and its reader gets the bytes", false,
       [&] {
         mkfifo((f + "/fifo").c_str(), 0644);
         return f + "/fifo";
       },
       -1, 0, "", [&](const std::string& p) { EXPECT_EQ(type_of(p), S_IFIFO); }},
      {"a device node stays the device", true,
       [&] {
         if (mknod((f + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string();
         return f + "/null";
       },
       -1, 0, "", [&](const std::string& p) { EXPECT_EQ(type_of(p), S_IFCHR); }},
      {"a read-only file of an ordinary user's cannot be opened", true,
       [&] {
         mkdir((f + "/own").c_str(), 0755);
         chown((f + "/own").c_str(), kNobody, kNobody);
         make_file(f + "/own/sola-lettura", "old", 0444, kNobody);
         return f + "/own/sola-lettura";
       },
       kNobody, 1, "Cannot open output file.\n",
       [&](const std::string& p) { EXPECT_EQ(text_of(p), "old"); }},
      {"a writable file in a folder the user cannot write is written", true,
       [&] {
         make_file(f + "/aperto", "old", 0666, kNobody);
         return f + "/aperto";
       },
       kNobody, 0, "", [&](const std::string& p) { EXPECT_EQ(text_of(p), fresh); }},
      {"another user's file keeps its owner", true,
       [&] {
         make_file(f + "/altrui", "old", 0640, kNobody);
         return f + "/altrui";
       },
       -1, 0, "",
       [&](const std::string& p) {
         struct stat st {};
         ASSERT_EQ(stat(p.c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, static_cast<uid_t>(kNobody));
         EXPECT_EQ(st.st_gid, static_cast<gid_t>(kNobody));
         EXPECT_EQ(st.st_mode & 07777, 0640u);
         EXPECT_EQ(text_of(p), fresh);
       }},
      {"a 250-byte name, new and replaced", false,
       [&] {
         const std::string p = f + "/" + std::string(250, 'n');
         EXPECT_EQ(save_as(-1, p, "first").result, 0);
         return p;
       },
       -1, 0, "", [&](const std::string& p) { EXPECT_EQ(text_of(p), fresh); }},
      {"a directory cannot be opened", false,
       [&] {
         mkdir((f + "/cartella").c_str(), 0755);
         return f + "/cartella";
       },
       -1, 1, "Cannot open output file.\n",
       [&](const std::string& p) { EXPECT_EQ(type_of(p), S_IFDIR); }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    if (t.needs_root && !root) continue;
    const std::string target = t.make();
    if (target.empty()) continue;  // mknod not allowed here
    int reader = -1;
    if (type_of(target) == S_IFIFO) reader = open(target.c_str(), O_RDONLY | O_NONBLOCK);
    const Saved saved = save_as(t.uid, target, fresh);
    EXPECT_EQ(saved.result, t.result);
    EXPECT_EQ(saved.message, t.message);
    if (reader >= 0) {
      char got[16] = {};
      EXPECT_EQ(::read(reader, got, sizeof got), 5);
      EXPECT_EQ(std::string(got), fresh);
      close(reader);
    }
    t.check(target);
  }
  for (const std::string& name : entries()) {
    EXPECT_NE(name.front(), '.') << "a temporary file left: " << name;
  }
}

TEST_F(GraphFiles, NonPositiveLengthsMoveNoBytes) {
  const std::string file = path("vuoto.bin");
  ASSERT_EQ(save_file(file.c_str(), "abc", -5), 0);
  EXPECT_EQ(read(file), Bytes{});
  write(file, {'z'});
  char c = '?';
  EXPECT_EQ(load_file(file.c_str(), &c, -1), 0);
  EXPECT_EQ(c, '?');
}

}  // namespace
