#!/bin/sh
# The runner of the Windows builds' tables (NIBUNHOU_RUNNER): PROGRAM under wine through wine.sh,
# with wine's own account of the start kept apart from the program's streams, and a start that
# wine failed made once more.
#
# Wine can end a process before the program has done anything, and then says nothing of it: when
# the process's server goes away (wineserver -k in the prefix, a server that ended) the process
# ends at once with status 0 and no output; and a start that finds Windows' fixed addresses taken
# ends with status 1 (wine.sh says why). To the test either looks like a program that wrote
# nothing, which is a wrong answer. Wine's trace tells them apart: this runner asks for the
# channels module, file and seh of the program's process (and err of all), and reads there
#   - whether the process read or wrote anything (file: NtReadFile, NtWriteFile),
#   - whether it ended by its own exit (module: LdrShutdownProcess),
#   - whether an exception was raised in it (seh).
# None of them: wine ended the process before it took a byte of its input or wrote one, so the
# runner says so, on descriptor 3 (the test's own standard error, where the test gives it one;
# otherwise on standard error), with wine's messages and the last line of its trace, and starts
# the program once more on the same, untouched, input. A second such start ends the run with
# status 125 (the runner's own failure, as env and timeout have it). A run that read, wrote,
# ended of itself or raised an exception is never made again, whatever it answered: its output
# and status are the program's.
# The program's own standard error passes through unchanged; wine's lines (its channels'
# "PID:TID:CLASS:CHANNEL:" lines, and its "wine: ..." messages, where they begin a line) go to the
# account alone.
# usage: wine-run.sh PROGRAM [ARGUMENTS...]   (environment as wine.sh takes it)
set -u
here=$(dirname "$0")
account=$(mktemp) || exit 125
trap 'rm -f "$account" "$account.status"' EXIT
# The runner's own word: to descriptor 3 where it is open.
say() {
  if { true >&3; } 2>/dev/null; then
    printf '%s\n' "$*" >&3
  else
    printf '%s\n' "$*" >&2
  fi
}
WINEDEBUG="${WINEDEBUG:+$WINEDEBUG,}+pid,+module,+file,+seh,err+all"
export WINEDEBUG
wine_line='^\([0-9a-f]\{1,8\}:[0-9a-f]\{1,8\}:\(trace\|err\|warn\|fixme\):\|wine: \|wine client error\)'
exec 4>&1

# One start: wine's status in $status, its lines in the account.
start() {
  : >"$account"
  { "$here/wine.sh" "$@" 2>&1 >&4 3>&- 4>&-; echo $? >"$account.status"; } |
    sed -u -e "/$wine_line/{w $account" -e 'd;}' >&2 3>&- 4>&-
  status=$(cat "$account.status")
}

# Whether the account shows the start failed: in the process of its first line, no read or write,
# no exit of its own and no exception.
failed_start() {
  pid=$(sed -n '1s/^\([0-9a-f]*\):.*/\1/p' "$account")
  ! grep -q -e "^$pid:[0-9a-f]*:trace:file:Nt\(Read\|Write\)File " \
    -e "^$pid:[0-9a-f]*:trace:module:LdrShutdownProcess" \
    -e "^$pid:[0-9a-f]*:[a-z]*:seh:" "$account"
}

# What wine said of the failed start: its messages, else the last line of its trace.
wine_said() {
  said=$(grep -e ':err:' -e '^wine' "$account" | head -n 5)
  [ -n "$said" ] || said="its trace ends with: $(tail -n 1 "$account")"
  [ -s "$account" ] || said="no trace at all"
  printf '%s' "$said"
}

start "$@"
if failed_start; then
  say "emulator fault: wine ended $1 with status $status before it read, wrote or exited" \
    "($(wine_said)); starting it once more"
  start "$@"
  if failed_start; then
    say "emulator fault again: wine ended $1 with status $status before it read, wrote or" \
      "exited ($(wine_said)); the run fails"
    exit 125
  fi
fi
exit "$status"
