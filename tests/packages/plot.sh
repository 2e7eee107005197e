#!/bin/sh
# A packaged nibunhou-plot, run as its users run it (under qemu-user for another processor),
# against a recording pgnuplot first on PATH: it must exit 0 after the recorder has ended, and
# the recorder must have received the one argument -persist and exactly the bytes of the plot
# command (program_texts.txt).
# usage: plot.sh DRIVER [RUNNER...]
set -u
# shellcheck source=tests/helpers/program_texts.sh
. "$(dirname "$0")/../helpers/program_texts.sh"
driver=$1
shift
record=$(mktemp -d)
trap 'rm -rf "$record"' EXIT
cat >"$record/pgnuplot" <<'SCRIPT'
#!/bin/sh
{ echo $#; printf '%s\n' "$@"; } >"$RECORD/args"
cat >"$RECORD/input"
sleep 1
: >"$RECORD/done"
SCRIPT
chmod +x "$record/pgnuplot"

RECORD=$record PATH="$record:$PATH" "$@" "$driver" </dev/null
status=$?
fail=0
[ $status = 0 ] || { echo "FAIL: the driver exited with $status"; fail=1; }
[ -f "$record/done" ] || {
  echo "FAIL: it returned before pgnuplot ended (or never ran it)"; fail=1; }
printf '1\n-persist\n' | cmp -s - "$record/args" || {
  echo "FAIL: arguments:"; cat "$record/args"; fail=1; }
text plot_command | cmp - "$record/input" || {
  echo "FAIL: input:"; od -c "$record/input"; fail=1; }
[ $fail = 0 ] && echo "$driver sent the plot command to pgnuplot -persist and waited for it"
exit $fail
