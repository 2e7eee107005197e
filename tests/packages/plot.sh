#!/bin/sh
# A packaged nibunhou-plot, run as its users run it (under qemu-user for another processor),
# against the recording pgnuplot (helpers/pgnuplot_recorder) first on PATH: it must exit 0 after the recorder has ended, and
# the recorder must have received the one argument -persist and exactly the bytes of the plot
# command (program_texts.txt).
# usage: plot.sh DRIVER [RUNNER...]
set -u
# shellcheck source=tests/helpers/plot_record.sh
. "$(dirname "$0")/../helpers/plot_record.sh"
driver=$1
shift
record=$(mktemp -d)
trap 'rm -rf "$record"' EXIT
cp "$(dirname "$0")/../helpers/pgnuplot_recorder" "$record/pgnuplot"

RECORD=$record PATH="$record:$PATH" "$@" "$driver" </dev/null
status=$?
fail=0
bad() { echo "FAIL: $*"; fail=1; }
[ $status = 0 ] || bad "the driver exited with $status"
expect_drawn "$record" "$driver"
[ $fail = 0 ] && echo "$driver sent the plot command to pgnuplot -persist and waited for it"
exit $fail
