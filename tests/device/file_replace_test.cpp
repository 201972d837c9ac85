// FileReplacement against other people's files: ACLs and extended attributes
// kept, and symbolic links the kernel's protection of sticky folders refuses.
#include "platform/device/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/skip_or_fail.h"
#include "tests/support/test_files.h"

namespace {

constexpr uid_t kNobody = 65534;

// What command printed on its standard output; its status in status.
std::string output_of(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char chunk[512];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    const int result = pclose(pipe);
    if (status != nullptr) *status = result;
  }
  return out;
}

bool runs(const std::string& command) {
  int status = -1;
  output_of(command, &status);
  return status == 0;
}

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

// The text written through the writer; the reason when it refused.
bool write_through(const std::string& path, const std::string& text, std::string& reason) {
  platform::FileReplacement file;
  if (!file.open(path, reason)) return false;
  if (::write(file.descriptor(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    reason = "short write";
    return false;
  }
  return file.commit(reason);
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  return names;
}

std::string acl_of(const std::string& path) {
  return output_of("getfacl --omit-header --absolute-names " + quoted(path));
}

std::string attributes_of(const std::string& path) {
  return output_of("getfattr --absolute-names --dump --match=- " + quoted(path));
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A replaced file keeps what getfacl and getfattr show of it, and the owning
// group keeps its own bits when an ACL's mask grants more.
TEST(FileReplaceAttributes, AclAndExtendedAttributesStayWithTheFile) {
  if (!runs("command -v setfacl") || !runs("command -v setfattr")) {
    SKIP_OR_FAIL_ON_CI("setfacl or setfattr missing (Debian packages acl and attr)");
  }
  const std::string folder = fresh_folder("acl");
  const std::string probe = folder + "/prova";
  write_text(probe, "x");
  if (!runs("setfacl -m u:" + std::to_string(kNobody) + ":rw " + quoted(probe)) ||
      !runs("setfattr -n user.prova -v 1 " + quoted(probe))) {
    GTEST_SKIP() << "the file system of " << folder << " keeps no ACLs or user attributes";
  }
  struct Case {
    const char* name;
    const char* folder_acl;               // setfacl arguments for the folder, or none
    const char* file_acl;                 // setfacl arguments for the file, or none
    std::vector<std::string> attributes;  // setfattr's arguments, one call each
  };
  const Case cases[] = {
      {"a named user's write through the ACL", nullptr, "-m u:65534:rw,g::r", {}},
      {"a named group and a narrow mask", nullptr, "-m g:65534:rwx,m::r", {}},
      {"user attributes, one of them binary",
       nullptr,
       nullptr,
       {"-n user.origine -v 0x00ff10", "-n user.lezione -v 'moto rapido'"}},
      {"a plain file in a folder with a default ACL stays plain", "-d -m u:65534:rwx", nullptr, {}},
      {"an ACL and attributes together", nullptr, "-m u:65534:rwx", {"-n user.nota -v classe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sub = folder + "/" + std::to_string(&c - cases);
    std::filesystem::create_directory(sub);
    if (c.folder_acl != nullptr) {
      ASSERT_TRUE(runs("setfacl " + std::string(c.folder_acl) + " " + sub));
    }
    const std::string file = sub + "/lezione.gif";
    write_text(file, "vecchio");
    chmod(file.c_str(), 0640);
    if (c.file_acl != nullptr) {
      ASSERT_TRUE(runs("setfacl " + std::string(c.file_acl) + " " + file));
    }
    for (const std::string& attribute : c.attributes) {
      ASSERT_TRUE(runs("setfattr " + attribute + " " + file));
    }
    const std::string acl = acl_of(file), attributes = attributes_of(file);
    const mode_t mode = mode_of(file);
    ASSERT_NE(acl, "");

    std::string reason;
    ASSERT_TRUE(write_through(file, "nuovo", reason)) << reason;
    EXPECT_EQ(read_bytes(file), "nuovo");
    EXPECT_EQ(acl_of(file), acl);
    EXPECT_EQ(attributes_of(file), attributes);
    EXPECT_EQ(mode_of(file), mode);
    EXPECT_EQ(entries(sub), std::vector<std::string>{"lezione.gif"}) << "no temporary left";
  }
  std::filesystem::remove_all(folder);
}

// An attribute the caller may not give the replacement (a file capability,
// which needs a privilege to set) leaves the file to be written in place, as
// opening it would: the same inode, no temporary left.
TEST(FileReplaceAttributes, AnAttributeThatCannotBeGivenOnIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file a capability needs root";
  if (!runs("command -v setfattr")) {
    SKIP_OR_FAIL_ON_CI("setfattr missing (Debian package attr)");
  }
  const std::string folder = fresh_folder("capability");
  ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
  const std::string file = folder + "/programma";
  write_text(file, "vecchio");
  ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  // cap_net_bind_service, permitted.
  if (!runs("setfattr -n security.capability -v 0sAQAAAgAEAAAAAAAAAAAAAAAAAAA= " + quoted(file))) {
    GTEST_SKIP() << "the file system of " << folder << " keeps no file capabilities";
  }
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  const pid_t child = fork();
  if (child == 0) {
    std::string reason;
    const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
    _exit(dropped && write_through(file, "nuovo", reason) ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_bytes(file), "nuovo");
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
  EXPECT_EQ(entries(folder), std::vector<std::string>{"programma"});
  std::filesystem::remove_all(folder);
}

// Whether fs.protected_symlinks could be set to value; the old value in old.
bool set_protected_symlinks(const std::string& value, std::string* old = nullptr) {
  const char* file = "/proc/sys/fs/protected_symlinks";
  if (old != nullptr) {
    std::ifstream in(file);
    std::getline(in, *old);
  }
  std::ofstream out(file);
  out << value << '\n';
  out.flush();
  if (!out) return false;
  std::ifstream check(file);
  std::string now;
  std::getline(check, now);
  return now == value;
}

class StickyFolderLinks : public testing::TestWithParam<const char*> {};

// A planted link in a sticky folder that everyone may write is refused unless
// it is the caller's or the folder owner's, whatever the machine's setting;
// links the kernel follows there are followed.
TEST_P(StickyFolderLinks, ALinkOfNeitherTheCallerNorTheFolderOwnerIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  // The machine's setting, put back however the test ends.
  struct Setting {
    std::string old;
    ~Setting() { set_protected_symlinks(old); }
  } setting;
  if (!set_protected_symlinks(GetParam(), &setting.old)) {
    GTEST_SKIP() << "fs.protected_symlinks cannot be set to " << GetParam() << " here";
  }
  const std::string folder = fresh_folder("sticky");
  chmod(folder.c_str(), 0755);
  const std::string secret = folder + "/segreto";
  std::filesystem::create_directory(folder + "/riservata");
  struct Case {
    const char* name;
    mode_t folder_mode;
    uid_t folder_owner, link_owner;
    const char* link_to;  // from inside the folder
    const char* written;  // the name written, inside the folder
    bool refused;
  };
  const Case cases[] = {
      {"another user's link in root's 1777 folder", 01777, 0, kNobody, "../segreto", "esca", true},
      {"another user's link to a folder on the way", 01777, 0, kNobody, "../riservata",
       "esca/segreto", true},
      {"the caller's own link", 01777, 0, 0, "../segreto", "esca", false},
      {"the folder owner's link", 01777, kNobody, kNobody, "../segreto", "esca", false},
      {"a folder without the sticky bit", 0777, 0, kNobody, "../segreto", "esca", false},
      {"a sticky folder others cannot write", 01775, 0, kNobody, "../segreto", "esca", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_text(secret, "segreto");
    chmod(secret.c_str(), 0600);
    write_text(folder + "/riservata/segreto", "segreto");
    const std::string sticky = folder + "/" + std::to_string(&c - cases);
    std::filesystem::create_directory(sticky);
    const std::string link = sticky + "/esca";
    ASSERT_EQ(symlink(c.link_to, link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    ASSERT_EQ(chown(sticky.c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(chmod(sticky.c_str(), c.folder_mode), 0);

    std::string reason;
    const bool written = write_through(sticky + "/" + c.written, "nuovo", reason);
    EXPECT_EQ(written, !c.refused) << reason;
    const std::string reached =
        std::string(c.written) == "esca" ? secret : folder + "/riservata/segreto";
    EXPECT_EQ(read_bytes(reached), c.refused ? "segreto" : "nuovo");
    if (c.refused) {
      EXPECT_EQ(reason, "Permission denied");
    }
    struct stat st {};
    EXPECT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(entries(sticky), std::vector<std::string>{"esca"});
  }
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(ProtectedSymlinks, StickyFolderLinks, testing::Values("0", "1"),
                         [](const testing::TestParamInfo<const char*>& setting) {
                           return std::string("Setting") + setting.param;
                         });

}  // namespace
