#!/bin/sh
# `cmake --install` puts the program, the plot command, the pgnuplot front end and their manual
# pages in the usual places, and the installed program runs.
# usage: install-tree.sh BUILD_DIR MANDIR
set -eu
build=$1
mandir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for file in bin/nibunhou bin/nibunhou-plot bin/pgnuplot; do
  [ -x "$prefix/$file" ] || { echo "missing or not executable: $file"; status=1; }
done
for page in nibunhou.1 nibunhou-plot.1 pgnuplot.1; do
  [ -f "$prefix/$mandir/man1/$page" ] || { echo "missing: $mandir/man1/$page"; status=1; }
done
[ $status = 0 ] || exit 1

out=$(echo "0 5 q" | "$prefix/bin/nibunhou")
expected="left number
right number
kai 4.119828
end, input moji-key and enter-key, wo osite kudasai
syuuryou simasu, input key q"
[ "$out" = "$expected" ] || { printf 'the installed program wrote:\n%s\n' "$out"; exit 1; }
