# shellcheck shell=sh
# What the recording stand-in for gnuplot's front end (pgnuplot_recorder, beside this file) shows
# of a drawing, for the tests' shell scripts, which source this file from beside them and define
# bad, which reports a fault:
# expect_drawn RECORD WHAT checks that the recorder that wrote to the folder RECORD was given the
# one argument -persist and exactly the bytes of the plot command (program_texts.txt), and had
# ended (its marker RECORD/done) before the command did; each fault is said with WHAT first.
# shellcheck source=tests/helpers/program_texts.sh
. "$(dirname "$0")/../helpers/program_texts.sh"
expect_drawn() {
  [ -f "$1/done" ] || bad "$2: returned before the plotting program ended (or it never ran)"
  printf '1\n-persist\n' | cmp -s - "$1/args" || bad "$2: arguments: $(cat "$1/args" 2>&1)"
  text plot_command | cmp -s - "$1/input" || bad "$2: input: $(od -c "$1/input" 2>&1)"
}
