#!/bin/sh
# The plot command of a Windows build under wine, as the zip lays it out: nibunhou-plot.exe with
# the pgnuplot.cmd front end beside it, and gnuplot.exe on PATH, here a recording stand-in found
# on WINEPATH. The command runs from another folder, so that it must find pgnuplot.cmd beside
# itself; cmd.exe runs pgnuplot.cmd, which hands its arguments and standard input to gnuplot.exe.
# - With the recorder: the bytes of the plot command (program_texts.txt) arrive exactly, with the
#   single argument "-persist", the command returns only after gnuplot.exe has ended, and exits
#   with 0.
# - gnuplot.exe failing (exit status 3), gnuplot.exe missing, and no pgnuplot.cmd anywhere: the
#   command says so in one line of its own (program_texts.txt) and exits with 1.
# usage: windows-plot.sh WINE FOLDER STAND_IN_DIR
#   WINE is the runner (wine-run.sh), which says on descriptor 3, this test's output, where it made
#   a start again that wine had failed.
#   FOLDER holds nibunhou-plot.exe and pgnuplot.cmd; STAND_IN_DIR holds the recording gnuplot.exe.
set -u
# shellcheck source=tests/helpers/plot_record.sh
. "$(dirname "$0")/../helpers/plot_record.sh"
wine=$1
folder=$(cd "$2" && pwd)
stand_in_dir=$3
record=$(mktemp -d)
trap 'rm -rf "$record"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
cr=$(printf '\r')
# What begins each of the command's own lines: its name, as in the first of them in the table.
own_line=$(text plot_no_pgnuplot)
own_line=${own_line%%:*}:

for file in nibunhou-plot.exe pgnuplot.cmd; do
  [ -f "$folder/$file" ] || { echo "FAIL: $folder lacks $file"; exit 1; }
done
mkdir "$record/out" "$record/cwd"

# run NAME [VAR=value...]: runs the command from $record/cwd with the given environment; its
# standard output and error go to $record/out/NAME.{out,err}, its status to $status.
run() {
  name=$1
  shift
  (cd "$record/cwd" && env "$@" "$wine" "$folder/nibunhou-plot.exe" </dev/null \
    >"$record/out/$name.out" 2>"$record/out/$name.err" 3>&2)
  status=$?
}
# expect_one_line NAME LINE: the command's own line on standard error is LINE and the last one.
expect_one_line() {
  [ $status = 1 ] || bad "$1: exit status $status, not 1"
  [ ! -s "$record/out/$1.out" ] || bad "$1: wrote to standard output"
  [ "$(grep -c -F "$own_line" "$record/out/$1.err")" = 1 ] || bad "$1: not one line of its own"
  [ "$(tail -n 1 "$record/out/$1.err")" = "$2$cr" ] || bad "$1: standard error:
$(cat "$record/out/$1.err")"
}

run draws RECORD="Z:$record" WINEPATH="Z:$stand_in_dir"
[ $status = 0 ] || bad "draws: the command exited with $status: $(cat "$record/out/draws.err")"
[ ! -s "$record/out/draws.err" ] || bad "draws: standard error: $(cat "$record/out/draws.err")"
expect_drawn "$record" draws

run fails RECORD="Z:$record" RECORD_EXIT=3 WINEPATH="Z:$stand_in_dir"
expect_one_line fails "$(text plot_failed 3)"
[ "$(wc -l <"$record/out/fails.err")" = 1 ] || bad "fails: more than its own line"

# cmd.exe's status for a command it cannot find is 9009.
run no_gnuplot RECORD="Z:$record"
expect_one_line no_gnuplot "$(text plot_not_found 9009)"

mkdir "$record/alone"
cp "$folder/nibunhou-plot.exe" "$record/alone/"
folder=$record/alone
run no_pgnuplot RECORD="Z:$record" WINEPATH="Z:$stand_in_dir"
expect_one_line no_pgnuplot "$(text plot_no_pgnuplot)"
[ "$(wc -l <"$record/out/no_pgnuplot.err")" = 1 ] || bad "no_pgnuplot: more than its own line"

[ $fail = 0 ] && echo "pgnuplot.cmd handed the plot command and -persist to gnuplot.exe, the \
command waited for it, and each failure came to one line and exit status 1"
exit $fail
