#!/bin/sh
# `cmake --install` puts the program, the plot command, the pgnuplot front end and their manual
# pages in the usual places, and the installed program runs.
# usage: install-tree.sh BUILD_DIR MANDIR
set -eu
# shellcheck source=tests/helpers/program_texts.sh
. "$(dirname "$0")/../helpers/program_texts.sh"
build=$1
mandir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for file in bin/nibunhou bin/nibunhou-plot bin/pgnuplot; do
  [ -x "$prefix/$file" ] || { echo "missing or not executable: $file"; status=1; }
done
for page in nibunhou.1 nibunhou-plot.1 pgnuplot.1; do
  [ -f "$prefix/$mandir/man1/$page" ] || { echo "missing: $mandir/man1/$page"; status=1; }
done
[ $status = 0 ] || exit 1

# The bytes of a whole session, exactly.
echo "0 5 q" | "$prefix/bin/nibunhou" >"$scratch/out"
{
  text left_prompt
  text right_prompt
  text root 4.119828
  text closing_prompt
  text echo q
} >"$scratch/expected"
cmp -s "$scratch/expected" "$scratch/out" || {
  echo "the installed program wrote:"; od -c "$scratch/out"; exit 1; }
