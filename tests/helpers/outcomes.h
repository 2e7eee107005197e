// The dialogue's outcome runs as the tests expect them, from the one table of them,
// tests/outcomes.txt (read at run time from NIBUNHOU_OUTCOMES_FILE): each run's name, standard
// input, outcome, echoed word, exit status and halvings. A table that cannot be read, a line that
// is not a run, or a name it does not have, ends the test with a message that says so.
#ifndef NIBUNHOU_TESTS_OUTCOMES_H
#define NIBUNHOU_TESTS_OUTCOMES_H

#include <ostream>
#include <string>
#include <vector>

namespace outcomes {

struct Outcome {
  std::string name;     // the test's name: Typical, Reversed, ...
  std::string input;    // the standard input, its escapes undone
  std::string outcome;  // the name of the outcome's text in program_texts.txt
  std::string value;    // the root as printed, for the outcome root; empty for the others
  std::string word;     // the word the closing prompt echoes
  int status = -1;      // the exit status
  int halvings = -1;    // the halvings the search makes
};

// A run by its name, as a test prints its parameter.
inline void PrintTo(const Outcome& run, std::ostream* os) { *os << run.name; }

// Every run of the table, in its order.
const std::vector<Outcome>& all();

// The run named NAME.
const Outcome& named(const std::string& name);

// The outcome's text as the program writes it, its value in it (program_texts.h).
std::string outcome_text(const Outcome& run);

}  // namespace outcomes

#endif
