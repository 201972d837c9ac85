// The observers end to end, headless: placed by a script or SORGENTI_OBSERVER
// they leave the program's screen and its recording untouched, and their table
// and sounds read back with Python's csv and wave modules.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_files.h"

namespace {

std::string tools_folder() {
  const std::string file = __FILE__;
  const std::string app = file.substr(0, file.find_last_of('/'));
  return app.substr(0, app.find_last_of('/')) + "/tools";
}

// The worked example: a source at 1 pixel a frame, a wave at 2; the animation
// recorded for four seconds.
std::string lesson(const std::string& observers) {
  return observers +
         "wait 300\n"
         "move 60 50\npress left\nwait 50\nrelease left\n"
         "type 1\\n0\\n1\\n2\\n\n"
         "wait 200\n"
         "move 70 90\npress left\nwait 50\nrelease left\n"
         "record run.gif\nwait 4000\nrecord stop\nshot run.png\n";
}

class ObserverFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = program_binary();
    if (binary_.empty()) GTEST_SKIP() << "SORGENTI_BINARY is not set";
  }

  RunOutcome run(const std::string& folder, const std::string& script,
                 const std::vector<std::string>& environment = {}) {
    write_text(folder + "/run.script", script);
    RunStart start;
    start.environment = {"SORGENTI_HOST=headless", "SORGENTI_SCRIPT=" + folder + "/run.script"};
    start.environment.insert(start.environment.end(), environment.begin(), environment.end());
    start.folder = folder;
    return run_to_end(binary_, start);
  }

  std::string binary_;
};

// What the Python reader says of FILE.csv and the sounds of the observers named.
std::vector<std::string> read_back(const std::string& csv, const std::string& names) {
  const std::string command =
      "python3 " + tools_folder() + "/read_observer_files.py " + csv + " " + names;
  std::vector<std::string> lines;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return lines;
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, p) != nullptr) {
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  pclose(p);
  return lines;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST_F(ObserverFilesTest, PlacedObserversNeverReachTheProgramsScreen) {
  const std::string plain = fresh_folder("plain"), observed = fresh_folder("observed");
  ASSERT_EQ(run(plain, lesson("")).status, 0);
  ASSERT_EQ(run(observed, lesson("observer 200 294\n") + "observer save heard.csv\n",
                {"SORGENTI_OBSERVER=100,200"})
                .status,
            0);
  EXPECT_EQ(read_bytes(plain + "/run.gif"), read_bytes(observed + "/run.gif"));
  EXPECT_EQ(read_bytes(plain + "/run.png"), read_bytes(observed + "/run.png"));
  EXPECT_FALSE(read_bytes(observed + "/heard.csv").empty());
}

// The table holds one row an arrival, each observer's rows in the order they
// came; each sound holds one click an arrival, as far apart as the frames.
TEST_F(ObserverFilesTest, TableAndSoundsReadBackInPython) {
  const std::string folder = fresh_folder("files");
  const RunOutcome r = run(folder, lesson("observer 200 294\nobserver 30 294\n") +
                                       "wait 4000\nobserver save heard.csv\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::vector<std::string> lines = read_back(folder + "/heard.csv", "A B");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "header osservatore;x;y;fronte;x centro;emesso (frame);arrivato (frame);emesso;"
            "arrivato;intervallo emissioni;intervallo arrivi;rapporto");
  for (size_t i = 0; i < 2; ++i) {
    const std::vector<std::string> rows = words(lines[1 + i]);
    const std::vector<std::string> wav = words(lines[3 + i]);
    SCOPED_TRACE(lines[3 + i]);
    ASSERT_GE(rows.size(), 5u);
    ASSERT_GE(wav.size(), 6u);
    EXPECT_EQ(rows[1], wav[1]);  // the same observer
    EXPECT_EQ((std::vector<std::string>{"1", "1", "11025"}),
              std::vector<std::string>(wav.begin() + 2, wav.begin() + 5));
    const size_t arrivals = std::stoul(rows[2]);
    EXPECT_GE(arrivals, 3u);
    ASSERT_EQ(std::stoul(wav[5]), arrivals);
    ASSERT_EQ(wav.size(), 6 + arrivals);
    // Between two clicks, about 1/60 s a frame: drawing more fronts takes longer.
    for (size_t k = 1; k < arrivals; ++k) {
      const double frames = std::stod(rows[3 + k]) - std::stod(rows[2 + k]);
      const double samples = std::stod(wav[6 + k]) - std::stod(wav[5 + k]);
      EXPECT_GT(frames, 0);
      EXPECT_NEAR(samples / frames, 11025.0 / 60, 11025.0 / 60 * 0.1) << "arrival " << k;
    }
  }
}

TEST_F(ObserverFilesTest, MalformedPlacesStopTheRunWithOneLine) {
  const std::string folder = fresh_folder("malformed");
  for (const char* value : {"10,10", "200", "200,294;300,294;400,294", "a,b", "200,294;", "617,300",
                            "24,123", "-1,200", "200, 294 x"}) {
    SCOPED_TRACE(value);
    const RunOutcome r = run(folder, "wait 10\n", {std::string("SORGENTI_OBSERVER=") + value});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors.find("SORGENTI_OBSERVER: "), 0u) << r.errors;
    EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << r.errors;
  }
  const RunOutcome script = run(folder, "wait 10\nobserver 10 10\n");
  EXPECT_EQ(script.status, 2);
  EXPECT_NE(script.errors.find("run.script:2: observer needs X Y inside the drawing panel "
                               "(24,124)-(616,456)"),
            std::string::npos)
      << script.errors;
  for (const char* good : {"24,124", "616,456", " 200 , 294 ; 30,294 "}) {
    SCOPED_TRACE(good);
    EXPECT_EQ(run(folder, "wait 10\n", {std::string("SORGENTI_OBSERVER=") + good}).status, 0);
  }
}

}  // namespace
