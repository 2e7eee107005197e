// nibunhou-plot: draws the polynomial with gnuplot through the program's plot pipe (gnuyobidasi):
// a window where gnuplot has one, or whatever terminal GNUTERM names (a file terminal writes the
// picture to standard output, which gnuplot shares). It says in one line on standard error when
// pgnuplot cannot be found or started, or fails, and then exits with 1.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "nibunhou.h"

namespace {

#ifdef _WIN32
constexpr char kListSeparator = ';';
#else
constexpr char kListSeparator = ':';
#endif

// Room for the longest PATH Windows allows; on POSIX systems a longer one is left as it is.
char path_buffer[32768];
char file_buffer[4096];

// Whether FOLDER (LENGTH bytes; empty for the current folder) holds a program NAME that the
// command interpreter would start: an executable file on POSIX systems, NAME with one of the
// extensions of PATHEXT on Windows.
bool holds_program(const char* folder, size_t length, const char* name) {
  const char* sep = length == 0 ? "" : "/";
  const int base = std::snprintf(file_buffer, sizeof file_buffer, "%.*s%s%s",
                                 static_cast<int>(length), folder, sep, name);
  if (base < 0 || static_cast<size_t>(base) >= sizeof file_buffer) return false;
#ifdef _WIN32
  const char* extensions = std::getenv("PATHEXT");
  if (extensions == nullptr) extensions = ".COM;.EXE;.BAT;.CMD";
  for (const char* ext = extensions;;) {
    const char* end = std::strchr(ext, ';');
    const size_t ext_length = end ? static_cast<size_t>(end - ext) : std::strlen(ext);
    const int n = std::snprintf(file_buffer + base, sizeof file_buffer - base, "%.*s",
                                static_cast<int>(ext_length), ext);
    if (ext_length > 0 && n >= 0 && static_cast<size_t>(n) < sizeof file_buffer - base) {
      const DWORD attributes = GetFileAttributesA(file_buffer);
      if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return true;
      }
    }
    if (end == nullptr) return false;
    ext = end + 1;
  }
#else
  struct stat info {};
  return ::stat(file_buffer, &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(file_buffer, X_OK) == 0;
#endif
}

// Whether the command interpreter finds NAME: in one of PATH's folders (cmd.exe looks in the
// current folder first).
bool on_path(const char* path, const char* name) {
#ifdef _WIN32
  if (holds_program("", 0, name)) return true;
#endif
  for (const char* folder = path;;) {
    const char* end = std::strchr(folder, kListSeparator);
    const size_t length = end ? static_cast<size_t>(end - folder) : std::strlen(folder);
    if (holds_program(folder, length, name)) return true;
    if (end == nullptr) return false;
    folder = end + 1;
  }
}

// The folder this program was started from, into path_buffer; its length, or 0 if unknown.
size_t own_folder(const char* argv0) {
#ifdef _WIN32
  (void)argv0;
  const DWORD length = GetModuleFileNameA(nullptr, path_buffer, sizeof path_buffer);
  if (length == 0 || length >= sizeof path_buffer) return 0;
#else
  // Started by a path, not by a name looked up on PATH.
  if (argv0 == nullptr || std::strchr(argv0, '/') == nullptr) return 0;
  const int length = std::snprintf(path_buffer, sizeof path_buffer, "%s", argv0);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path_buffer) return 0;
#endif
  size_t folder = 0;
  for (size_t i = 0; path_buffer[i] != '\0'; ++i) {
    if (path_buffer[i] == '/' || path_buffer[i] == '\\') folder = i;
  }
  return folder;
}

// Makes sure the command interpreter finds pgnuplot: where PATH has none, the folder of this
// program, where the packages install pgnuplot beside it, goes at the end of PATH. False when
// pgnuplot is in neither.
bool find_pgnuplot(const char* argv0) {
  const char* path = std::getenv("PATH");
  // Without a PATH the interpreter's own default applies, which it is left to.
  if (path == nullptr || on_path(path, "pgnuplot")) return true;
  const size_t folder = own_folder(argv0);
  if (folder == 0 || !holds_program(path_buffer, folder, "pgnuplot")) return false;
  // path_buffer holds FOLDER/PROGRAM: moved right to follow "PATH;", it makes the new PATH.
  const size_t path_length = std::strlen(path);
  if (path_length + 1 + folder + 1 > sizeof path_buffer) return false;
  std::memmove(path_buffer + path_length + 1, path_buffer, folder);
  std::memcpy(path_buffer, path, path_length);
  path_buffer[path_length] = kListSeparator;
  path_buffer[path_length + 1 + folder] = '\0';
#ifdef _WIN32
  return _putenv_s("PATH", path_buffer) == 0;
#else
  return ::setenv("PATH", path_buffer, 1) == 0;
#endif
}

// One line on standard error, "nibunhou-plot: " and the three parts, and the status to exit with.
int fails(const char* what, const char* detail = "", const char* hint = "") {
  std::fprintf(stderr, "nibunhou-plot: %s%s%s\n", what, detail, hint);
  return 1;
}

char number_buffer[64];

// What the pipe met, as the exit status of this program.
int report(const GnuyobidasiKekka& kekka) {
  if (!kekka.started) {
    return fails("cannot start pgnuplot -persist: ", std::strerror(kekka.open_error));
  }
  if (kekka.close_status == -1) {
    return fails("cannot learn how pgnuplot -persist ended: ", std::strerror(kekka.close_error));
  }
#ifdef _WIN32
  const int exit_code = kekka.close_status;
  // cmd.exe's status for a command it cannot find.
  const bool not_found = exit_code == 9009;
#else
  if (WIFSIGNALED(kekka.close_status)) {
    const int signal = WTERMSIG(kekka.close_status);
    std::snprintf(number_buffer, sizeof number_buffer, "%d (%s)", signal, strsignal(signal));
    return fails("pgnuplot -persist was ended by signal ", number_buffer);
  }
  const int exit_code = WIFEXITED(kekka.close_status) ? WEXITSTATUS(kekka.close_status) : -1;
  // The shell's status for a command it cannot find.
  const bool not_found = exit_code == 127;
#endif
  if (exit_code != 0) {
    std::snprintf(number_buffer, sizeof number_buffer, "%d", exit_code);
    return fails("pgnuplot -persist failed with exit status ", number_buffer,
                 not_found ? " (a command was not found: is gnuplot installed, and on PATH?)" : "");
  }
  if (kekka.write_error != 0) {
    return fails("pgnuplot -persist ended before it read the plot command: ",
                 std::strerror(kekka.write_error));
  }
  return 0;
}

// The report must not end this program by a signal, should standard error be a pipe nobody
// reads. Ignored only once no plotting program is to be started, which would inherit it.
void sigpipe_musi() {
#if defined(SIGPIPE) && !defined(_WIN32)
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (!find_pgnuplot(argc > 0 ? argv[0] : nullptr)) {
    sigpipe_musi();
    return fails("cannot start pgnuplot: it is neither on PATH nor beside nibunhou-plot");
  }
  gnuyobidasi();
  sigpipe_musi();
  return report(gnuyobidasi_kekka());
}
