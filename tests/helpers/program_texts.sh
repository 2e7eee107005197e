# shellcheck shell=sh
# The program's texts as the tests expect them, for the tests' shell scripts, which source this
# file from beside them: text NAME [VALUE] writes the text NAME of the table program_texts.txt
# byte for byte, with VALUE in place of its %f or %s. A name that is not there fails, and says so.
program_texts=$(cd "$(dirname "$0")/.." && pwd)/program_texts.txt
text() {
  escaped=$(sed -n "s/^$1 \"\(.*\)\"\$/\1/p" "$program_texts")
  [ -n "$escaped" ] || { echo "FAIL: $program_texts has no text $1" >&2; return 1; }
  case $# in
    1) printf '%b' "$escaped" ;;
    *) printf '%b%s%b' "${escaped%%%[fs]*}" "$2" "${escaped#*%[fs]}" ;;
  esac
}
