// What the plot pipe's tests and the nibunhou-plot command's tests share: a scratch folder with
// the environment restored after each test, the recording stand-in for pgnuplot
// (helpers/pgnuplot_recorder, whose path NIBUNHOU_RECORDER holds) and what it must show of a
// drawing, and the real gnuplot, which a test that needs it skips without (fails in CI).
#ifndef NIBUNHOU_TESTS_PLOT_SCRATCH_H
#define NIBUNHOU_TESTS_PLOT_SCRATCH_H

#include <unistd.h>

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

#include "program_texts.h"

namespace plot_scratch {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_script(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
  fs::permissions(file, fs::perms::owner_all);
}

// The recorder as the program FILE, which records in the folder the environment's RECORD names.
inline void put_recorder(const fs::path& file) {
  fs::copy_file(NIBUNHOU_RECORDER, file);
  fs::permissions(file, fs::perms::owner_all);
}

// What the recorder in RECORD shows of a drawing: it was given the one argument -persist and
// exactly the plot command, and it had ended before the call did.
inline void expect_drawn(const fs::path& record) {
  EXPECT_TRUE(fs::exists(record / "done")) << "ended before the plotting program did";
  EXPECT_EQ(slurp(record / "args"), "1\n-persist\n");
  EXPECT_EQ(slurp(record / "input"), program_texts::text("plot_command"));
}

inline bool on_path(const char* program) {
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

// In a test or its SetUp: skips it where gnuplot is not installed, and fails it so in CI.
#define NIBUNHOU_NEEDS_GNUPLOT()                                               \
  do {                                                                         \
    if (!plot_scratch::on_path("gnuplot")) {                                   \
      const char* ci = std::getenv("CI");                                      \
      if (ci != nullptr && std::strcmp(ci, "true") == 0) {                     \
        FAIL() << "gnuplot is missing in CI";                                  \
      }                                                                        \
      GTEST_SKIP() << "gnuplot is not installed (Debian package gnuplot-nox)"; \
    }                                                                          \
  } while (false)

// A scratch folder, and the environment restored afterwards.
class ScratchFolder : public testing::Test {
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

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace plot_scratch

#endif
