// A recording stand-in for gnuplot.exe on Windows, which the pgnuplot.cmd front end starts: it
// writes its arguments to RECORD/args and its standard input, byte for byte, to RECORD/input,
// takes a second, leaves RECORD/done as the last thing it does, and exits with RECORD_EXIT
// (0 when that is not set).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* record = std::getenv("RECORD");
  if (record == nullptr) return 2;
  const std::string dir = record;

  std::FILE* args = std::fopen((dir + "/args").c_str(), "wb");
  if (args == nullptr) return 3;
  std::fprintf(args, "%d\n", argc - 1);
  for (int i = 1; i < argc; ++i) std::fprintf(args, "%s\n", argv[i]);
  std::fclose(args);

  _setmode(_fileno(stdin), _O_BINARY);
  std::FILE* input = std::fopen((dir + "/input").c_str(), "wb");
  if (input == nullptr) return 4;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) std::fputc(c, input);
  std::fclose(input);

  Sleep(1000);
  std::FILE* done = std::fopen((dir + "/done").c_str(), "wb");
  if (done == nullptr) return 5;
  std::fclose(done);
  const char* status = std::getenv("RECORD_EXIT");
  return status == nullptr ? 0 : std::atoi(status);
}
