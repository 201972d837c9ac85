// Every picture and recording in docs/ is what its input script makes today: a
// change that alters one shows here, and `docs/render` makes them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

fs::path docs_folder() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "docs";
}

std::vector<std::string> scripts() {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(docs_folder())) {
    if (entry.path().extension() == ".script") {
      found.push_back(fs::relative(entry.path(), docs_folder()).string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The files a script writes: its shots and recordings, and its observers'
// tables with the sounds beside them (one for each of A and B that docs holds).
std::vector<std::string> outputs(const std::string& text, const fs::path& folder) {
  std::vector<std::string> files;
  std::istringstream lines(text);
  std::string command, name;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    if (words >> command >> name && (command == "shot" || command == "record") && name != "stop") {
      files.push_back(name);
    }
    if (command == "observer" && name == "save" && words >> name) {
      files.push_back(name);
      for (const char* observer : {"-A.wav", "-B.wav"}) {
        const std::string sound = name.substr(0, name.size() - 4) + observer;
        if (fs::exists(folder / sound)) files.push_back(sound);
      }
    }
  }
  return files;
}

class DocsPictures : public ::testing::TestWithParam<std::string> {};

TEST_P(DocsPictures, AreWhatTheirScriptMakes) {
  const std::string binary = program_binary();
  if (binary.empty()) GTEST_SKIP() << "SORGENTI_BINARY names the program to run";
  // The demo programs are built beside the program: build/app and build/demos.
  const fs::path script = docs_folder() / GetParam();
  const fs::path demo = fs::path(binary).parent_path().parent_path() / "demos" / script.stem();
  const std::string program = fs::exists(demo) ? demo.string() : binary;

  const std::string folder = fresh_folder("docs");
  const std::string text = read_bytes(script.string());
  write_text(folder + "/run.script", text);
  RunStart start;
  start.environment = {"SORGENTI_HOST=headless", "SORGENTI_SPEED=1",
                       "SORGENTI_SCRIPT=" + folder + "/run.script"};
  const RunOutcome run = run_to_end(program, start, 300000);
  ASSERT_EQ(run.status, 0) << program << " on " << GetParam() << ": " << run.errors;

  const std::vector<std::string> files = outputs(text, script.parent_path());
  ASSERT_FALSE(files.empty()) << GetParam() << " makes no picture";
  for (const std::string& name : files) {
    const std::string made = read_bytes(folder + "/" + name);
    EXPECT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == read_bytes((script.parent_path() / name).string()))
        << name << " differs from what " << GetParam() << " makes now: run docs/render";
  }
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).replace_extension().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Docs, DocsPictures, ::testing::ValuesIn(scripts()), test_name);

}  // namespace
