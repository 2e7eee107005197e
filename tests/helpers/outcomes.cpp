/*
 * Parses the table of expected runs and answers lookups in it. The first call to all() or named()
 * reads and checks the file, one Columns cursor per line, and the vector is kept for later calls.
 * A Columns hands out fields from left to right, so read_table() must ask for them in the order
 * they stand in the line. Faults in the table go to bad(), which throws std::runtime_error.
 */
#include "outcomes.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_texts.h"

namespace outcomes {

namespace {

// A fault of the table, at LINE (0: of the whole table).
[[noreturn]] void bad(int line, const std::string& what) {
  const std::string where = line > 0 ? ":" + std::to_string(line) : "";
  throw std::runtime_error(std::string(NIBUNHOU_OUTCOMES_FILE) + where + ": " + what);
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

// The columns of a line, one after the other.
class Columns {
 public:
  Columns(const std::string& entry, int line) : entry_(entry), line_(line) {}

  std::string word(const char* what) {
    skip_space();
    const size_t begin = at_;
    while (at_ < entry_.size() && !is_space(entry_[at_])) ++at_;
    if (at_ == begin) bad(line_, std::string("no ") + what);
    return entry_.substr(begin, at_ - begin);
  }

  // "INPUT", with the escapes of program_texts.txt and no " in it.
  std::string quoted() {
    skip_space();
    if (at_ >= entry_.size() || entry_[at_] != '"') bad(line_, "no \"INPUT\"");
    // The search runs before escapes are undone, so a backslash does not shield a quote: the first
    // one after the opening ends INPUT.
    const size_t closing = entry_.find('"', at_ + 1);
    if (closing == std::string::npos) bad(line_, "INPUT has no closing \"");
    const std::string quoted = entry_.substr(at_ + 1, closing - at_ - 1);
    at_ = closing + 1;
    if (at_ < entry_.size() && !is_space(entry_[at_])) bad(line_, "nothing follows \"INPUT\"");
    try {
      return program_texts::unescaped(quoted);
    } catch (const std::invalid_argument& e) {
      bad(line_, e.what());
    }
  }

  int number(const char* what) {
    const std::string digits = word(what);
    for (const char c : digits) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0)
        bad(line_, std::string(what) + " is a number");
    }
    // Six digits at most, 999999, keep std::stoi within int; a sign has already failed the digit
    // check.
    if (digits.size() > 6) bad(line_, std::string(what) + " is too large");
    return std::stoi(digits);
  }

  void end() {
    skip_space();
    if (at_ != entry_.size())
      bad(line_, "more than NAME \"INPUT\" OUTCOME VALUE WORD STATUS HALVINGS");
  }

 private:
  void skip_space() {
    while (at_ < entry_.size() && is_space(entry_[at_])) ++at_;
  }

  // Held by reference, so the line must outlive the cursor and stay unchanged while it is read.
  const std::string& entry_;
  int line_;
  size_t at_ = 0;
};

std::vector<Outcome> read_table() {
  // Read as binary, a line ending in \r\n keeps its \r, which is_space() does not skip: HALVINGS
  // would then fail as not a number.
  std::ifstream in(NIBUNHOU_OUTCOMES_FILE, std::ios::binary);
  if (!in) bad(0, "cannot be read");
  std::vector<Outcome> table;
  std::string entry;
  for (int line = 1; std::getline(in, entry); ++line) {
    if (entry.find_first_not_of(" \t") == std::string::npos || entry[0] == '#') continue;
    Columns columns(entry, line);
    Outcome run;
    run.name = columns.word("NAME");
    for (const char c : run.name) {
      if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') {
        bad(line, "a name is of letters, digits and _");
      }
    }
    run.input = columns.quoted();
    run.outcome = columns.word("OUTCOME");
    if (run.outcome != "root" && run.outcome != "range_error" && run.outcome != "not_converged") {
      bad(line, "the outcome is root, range_error or not_converged");
    }
    run.value = columns.word("VALUE");
    // Equal sides are the fault: root with - gives true == true, range_error with 4.1 gives false
    // == false.
    if ((run.outcome == "root") == (run.value == "-")) {
      bad(line, "a root has its value, another outcome -");
    }
    if (run.value == "-") run.value.clear();
    run.word = columns.word("WORD");
    run.status = columns.number("STATUS");
    run.halvings = columns.number("HALVINGS");
    columns.end();
    for (const Outcome& before : table) {
      if (before.name == run.name) bad(line, run.name + " is there twice");
    }
    table.push_back(run);
  }
  if (table.empty()) bad(0, "has no runs");
  return table;
}

}  // namespace

const std::vector<Outcome>& all() {
  // Filled on the first call; if read_table() throws, the next call reads the file again. The
  // vector never changes afterwards, so references from named() stay valid.
  static const std::vector<Outcome> table = read_table();
  return table;
}

const Outcome& named(const std::string& name) {
  const auto found = std::find_if(all().begin(), all().end(),
                                  [&](const Outcome& run) { return run.name == name; });
  if (found == all().end()) bad(0, "has no run " + name);
  return *found;
}

std::string outcome_text(const Outcome& run) {
  return run.value.empty() ? program_texts::text(run.outcome)
                           : program_texts::text(run.outcome, run.value);
}

}  // namespace outcomes
