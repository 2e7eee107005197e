// Writes that come late. Linked with -Wl,--wrap=fwrite,--wrap=fflush,--wrap=pclose, the plot
// pipe's stdio calls come here first. When NIBUNHOU_WRITE_LATE is set, each call on a pipe other
// than the standard streams waits until that pipe has no reader left (poll reports POLLERR on
// such a pipe), so that the plot command is written only after the plotting program has ended:
// the one outcome of the race with a front end that ends at once that a run may or may not meet.
#include <poll.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's names
extern "C" {
size_t __real_fwrite(const void* data, size_t size, size_t count, std::FILE* stream);
int __real_fflush(std::FILE* stream);
int __real_pclose(std::FILE* stream);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

void wait_until_no_reader(std::FILE* stream) {
  if (stream == nullptr || std::getenv("NIBUNHOU_WRITE_LATE") == nullptr) return;
  const int fd = ::fileno(stream);
  struct stat info {};
  if (fd <= 2 || ::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
  // Asked for no event, poll waits for POLLERR alone, which a pipe without readers reports; at
  // most 10 s, after which a reader that stays makes the write an ordinary one.
  pollfd pipe = {fd, 0, 0};
  ::poll(&pipe, 1, 10000);
}

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's names
extern "C" size_t __wrap_fwrite(const void* data, size_t size, size_t count, std::FILE* stream) {
  wait_until_no_reader(stream);
  return __real_fwrite(data, size, count, stream);
}

extern "C" int __wrap_fflush(std::FILE* stream) {
  wait_until_no_reader(stream);
  return __real_fflush(stream);
}

extern "C" int __wrap_pclose(std::FILE* stream) {
  wait_until_no_reader(stream);
  return __real_pclose(stream);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
