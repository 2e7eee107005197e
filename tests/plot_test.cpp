// The plot pipe against a recording stand-in for gnuplot's front end, and against the real
// gnuplot behind our own front end.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "nibunhou.h"

namespace {

namespace fs = std::filesystem;

const std::string kPlotCommand = "plot x*x*x*x*x-3*x*x*x*x-3*x*x*x-8*x*x+8*x-10\n";

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_script(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
  fs::permissions(file, fs::perms::owner_all);
}

// A scratch folder, put first on PATH, and the environment restored afterwards.
class PlotPipe : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/nibunhou-plot-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    for (const char* var : {"PATH", "HOME", "GNUTERM", "RECORD"}) {
      const char* value = std::getenv(var);
      saved_.emplace_back(var, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("GNUTERM");
  }
  void TearDown() override {
    for (const auto& [var, value] : saved_) {
      if (value) {
        ::setenv(var.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(var.c_str());
      }
    }
    fs::remove_all(dir_);
  }
  static void first_on_path(const fs::path& folder) {
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (folder.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  // A stand-in pgnuplot that records its arguments and input, takes its time, and leaves a
  // marker as the last thing it does.
  void put_recording_stand_in() {
    fs::create_directory(dir_ / "bin");
    write_script(dir_ / "bin" / "pgnuplot",
                 "#!/bin/sh\n"
                 "printf '%s\\n' \"$#\" \"$@\" > \"$RECORD/args\"\n"
                 "cat > \"$RECORD/input\"\n"
                 "sleep 1\n"
                 ": > \"$RECORD/done\"\n");
    first_on_path(dir_ / "bin");
    ::setenv("RECORD", dir_.c_str(), 1);
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PlotPipe, SendsThePlotCommandToPgnuplotPersistAndWaitsForItToEnd) {
  put_recording_stand_in();
  EXPECT_EQ(gnuyobidasi(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "done")) << "returned before the plotting program ended";
  EXPECT_EQ(slurp(dir_ / "args"), "1\n-persist\n");
  const std::string input = slurp(dir_ / "input");
  EXPECT_EQ(input.size(), 46u);
  EXPECT_EQ(input, kPlotCommand);
}

// With no file descriptor left for a pipe, the call neither writes nor closes anything, starts
// nothing, and still returns 0. Done in a child, whose limit on open files is set to leave room
// for one descriptor only.
TEST_F(PlotPipe, WithoutRoomForAPipeStartsNothingAndReturnsZero) {
  put_recording_stand_in();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int lowest_free = ::dup(0);
    ::close(lowest_free);
    const rlimit limit = {static_cast<rlim_t>(lowest_free + 1),
                          static_cast<rlim_t>(lowest_free + 1)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(10);
    int fds[2];
    if (::pipe(fds) == 0) ::_exit(11);  // the limit did not take away the pipe
    // exit, not _exit: a coverage build writes its counts on the way out.
    std::exit(gnuyobidasi() == 0 ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(dir_ / "args")) << "a plotting program was started";
}

bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  for (size_t start = 0;;) {
    const size_t end = rest.find(':', start);
    const fs::path candidate = fs::path(rest.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// The real gnuplot, started through our own front end, draws the polynomial into a PNG file.
// The terminal and the output file are set in gnuplot's start-up file, which it reads before
// the plot command arrives. The picture must be the very one gnuplot draws when it is given the
// polynomial directly.
TEST_F(PlotPipe, RealGnuplotDrawsThePolynomial) {
  if (!on_path("gnuplot")) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::strcmp(ci, "true") == 0) FAIL() << "gnuplot is missing in CI";
    GTEST_SKIP() << "gnuplot is not installed (Debian package gnuplot-nox)";
  }
  const fs::path png = dir_ / "plot.png";
  std::ofstream(dir_ / ".gnuplot") << "set terminal png size 640,480\n"
                                   << "set output '" << png.string() << "'\n";
  ::setenv("HOME", dir_.c_str(), 1);
  first_on_path(PGNUPLOT_DIR);

  EXPECT_EQ(gnuyobidasi(), 0);

  const std::string picture = slurp(png);
  ASSERT_GE(picture.size(), 24u) << "no PNG was drawn";
  EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The header chunk: width and height, big-endian, as the terminal was told.
  EXPECT_EQ(picture.substr(12, 12), std::string("IHDR\0\0\x02\x80\0\0\x01\xe0", 12));
  // An empty frame with its axes is about 2.3 kB; the curve and its key add to that.
  EXPECT_GT(picture.size(), 3000u);

  const fs::path reference = dir_ / "reference.png";
  const child::Result direct =
      child::run({"gnuplot", "-e", "set output '" + reference.string() + "'", "-"}, kPlotCommand);
  ASSERT_EQ(direct.exit_code, 0) << direct.err;
  EXPECT_TRUE(picture == slurp(reference)) << "the picture is not the polynomial's plot";
}

}  // namespace
