// The program's texts as the tests expect them, from the one table of them,
// tests/program_texts.txt (read at run time from NIBUNHOU_TEXTS_FILE): its prompts and outcomes,
// the closing prompt and its echo, the plot command, and nibunhou-plot's lines. A table that
// cannot be read, or a name it does not have, ends the test with a message that says so.
#ifndef NIBUNHOU_TESTS_PROGRAM_TEXTS_H
#define NIBUNHOU_TESTS_PROGRAM_TEXTS_H

#include <string>
#include <utility>

namespace program_texts {

// The text NAME, byte for byte; one that holds a value (%f or %s) must be given it.
const std::string& text(const std::string& name);

// The text NAME with VALUE in place of its %f or %s: "4.119828" for a number, the word for the
// echo, an exit status or the system's text of an error for a line of nibunhou-plot.
std::string text(const std::string& name, const std::string& value);

// What the text NAME has before its value and after it.
std::pair<std::string, std::string> around_value(const std::string& name);

// QUOTED, a text as the tests' tables write it between double quotes, with its escapes undone:
// \n a newline, \\ a backslash. Another backslash throws std::invalid_argument.
std::string unescaped(const std::string& quoted);

}  // namespace program_texts

#endif
