/*
 * Loads the table of expected texts and hands them out whole or split around their one value.
 * Lines are checked and their escapes undone while the table is read, so the lookups can rely on a
 * % being the start of a two-character placeholder. They reach the table through raw(), which
 * reads it on first use; unescaped() needs no table, and outcomes.cpp uses it for its inputs.
 */
#include "program_texts.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace program_texts {

namespace {

// The table's texts, their escapes undone, by name; the placeholder of a value stays as it is.
using Table = std::map<std::string, std::string>;

// A fault of the table, at LINE (0: of the whole table).
[[noreturn]] void bad(int line, const std::string& what) {
  const std::string where = line > 0 ? ":" + std::to_string(line) : "";
  throw std::runtime_error(std::string(NIBUNHOU_TEXTS_FILE) + where + ": " + what);
}

// The text of the table's LINE, its escapes undone, and its one value at the most checked.
std::string text_of(const std::string& quoted, int line) {
  std::string out;
  try {
    out = unescaped(quoted);
  } catch (const std::invalid_argument& e) {
    bad(line, e.what());
  }
  int values = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '%') continue;
    // The '\0' stands in when % is the last character, so it is refused like any other wrong
    // letter; %% is refused too.
    const char next = i + 1 < out.size() ? out[i + 1] : '\0';
    if (next != 'f' && next != 's') bad(line, "a % is %f or %s, the place of a value");
    if (++values > 1) bad(line, "more than one value in a text");
  }
  return out;
}

Table read_table() {
  std::ifstream in(NIBUNHOU_TEXTS_FILE, std::ios::binary);
  if (!in) bad(0, "cannot be read");
  Table table;
  std::string entry;
  for (int line = 1; std::getline(in, entry); ++line) {
    if (entry.empty() || entry[0] == '#') continue;
    const size_t space = entry.find(' ');
    const size_t last = entry.size() - 1;
    // The length test comes before the quotes are looked at, which keeps entry[space + 1] in
    // range. It also refuses an empty text: in a "" space is 1 and last is 3, so 3 >= 3.
    if (space == std::string::npos || space == 0 || space + 2 >= last || entry[space + 1] != '"' ||
        entry[last] != '"') {
      bad(line, "not NAME \"TEXT\"");
    }
    const std::string name = entry.substr(0, space);
    for (const char c : name) {
      if ((c < 'a' || c > 'z') && c != '_') bad(line, "a name is of a to z and _");
    }
    const std::string quoted = entry.substr(space + 2, last - space - 2);
    // emplace() leaves an existing entry alone and returns false, which is how a repeated name
    // shows.
    if (!table.emplace(name, text_of(quoted, line)).second) bad(line, name + " is there twice");
  }
  return table;
}

const std::string& raw(const std::string& name) {
  static const Table table = read_table();
  const auto found = table.find(name);
  if (found == table.end()) bad(0, "has no text " + name);
  return found->second;
}

size_t value_at(const std::string& name) {
  const size_t at = raw(name).find('%');
  if (at == std::string::npos) bad(0, name + " has no value in it");
  return at;
}

}  // namespace

std::string unescaped(const std::string& quoted) {
  std::string out;
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      out += quoted[i];
      continue;
    }
    const char next = i + 1 < quoted.size() ? quoted[i + 1] : '\0';
    if (next != 'n' && next != '\\') throw std::invalid_argument(R"(only \n and \\ are escapes)");
    out += next == 'n' ? '\n' : '\\';
    // Skips the escaped character, so two backslashes and an n give one backslash and an n, not a
    // newline.
    ++i;
  }
  return out;
}

const std::string& text(const std::string& name) {
  const std::string& t = raw(name);
  if (t.find('%') != std::string::npos) bad(0, name + " holds a value, which the test must give");
  return t;
}

std::string text(const std::string& name, const std::string& value) {
  const auto [before, after] = around_value(name);
  return before + value + after;
}

std::pair<std::string, std::string> around_value(const std::string& name) {
  const std::string& t = raw(name);
  const size_t at = value_at(name);
  // The 2 is the length of %f or %s: "x = %f." splits into "x = " and ".".
  return {t.substr(0, at), t.substr(at + 2)};
}

}  // namespace program_texts
