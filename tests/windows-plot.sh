#!/bin/sh
# The plot pipe of the Windows build, through _popen and _pclose under wine: the driver starts
# "pgnuplot -persist" through cmd.exe, which finds the recording stand-in on WINEPATH. The
# stand-in must receive exactly the 46 bytes of the plot command and the single argument
# "-persist", and the call must return only after the stand-in has ended.
# usage: windows-plot.sh WINE DRIVER.exe STAND_IN_DIR
set -u
wine=$1
driver=$2
stand_in_dir=$3
record=$(mktemp -d)
trap 'rm -rf "$record"' EXIT

RECORD="Z:$record" WINEPATH="Z:$stand_in_dir" "$wine" "$driver" </dev/null
status=$?
fail=0
[ $status = 0 ] || { echo "the driver exited with $status"; fail=1; }
[ -f "$record/done" ] || { echo "returned before pgnuplot ended (or it never ran)"; fail=1; }
printf '1\n-persist\n' | cmp -s - "$record/args" || {
  echo "arguments:"; cat "$record/args"; fail=1; }
printf 'plot x*x*x*x*x-3*x*x*x*x-3*x*x*x-8*x*x+8*x-10\n' | cmp - "$record/input" || {
  echo "input:"; od -c "$record/input"; fail=1; }
[ $fail = 0 ] && echo "the plot pipe sent the 46 bytes to pgnuplot -persist and waited for it"
exit $fail
