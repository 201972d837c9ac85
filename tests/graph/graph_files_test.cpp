// load_file and save_file against real files in a temporary folder.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    for (const std::string& name : entries()) std::remove((folder_ + "/" + name).c_str());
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
