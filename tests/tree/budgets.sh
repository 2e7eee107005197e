#!/bin/sh
# The budgets as the guides give them are those of bench/budgets.json, the one place they are
# written, which the tests and the benchmark read: wherever a Markdown file of the tree (README.md,
# CONTRIBUTING.md, docs/) names a budget of that file as `NAME` followed by its value in
# parentheses, `NAME` (VALUE ...), VALUE is the file's, as a number (groups of three digits apart
# by a space allowed, 500 000; and decimals, 1.00 for 1). Every budget of the file is given so somewhere, so that a new one is not left
# out of the guides. Prints each disagreement as FILE:LINE: ..., and each budget given nowhere,
# and then fails.
# usage: budgets.sh ROOT
set -eu
cd "${1:-.}"
[ -f bench/budgets.json ] || { echo "FAIL: no bench/budgets.json in $(pwd)"; exit 1; }
# The budgets, NAME VALUE a line, from the file's lines "NAME": VALUE (it holds nothing else).
sed -n 's/^ *"\([A-Za-z][A-Za-z0-9]*\)": *\([0-9][0-9.]*\),* *$/\1 \2/p' bench/budgets.json \
  >"${TMPDIR:-/tmp}/budgets.$$"
trap 'rm -f "${TMPDIR:-/tmp}/budgets.$$"' EXIT
[ -s "${TMPDIR:-/tmp}/budgets.$$" ] || { echo "FAIL: bench/budgets.json gives no budget"; exit 1; }
set -- README.md CONTRIBUTING.md
for guide in docs/*.md; do
  [ -f "$guide" ] && set -- "$@" "$guide"
done
LC_ALL=C awk '
  FNR == NR { budget[$1] = $2; next }
  {
    rest = $0
    while (match(rest, /`[A-Za-z][A-Za-z0-9]*` \([0-9][0-9 ]*(\.[0-9]+)?/)) {
      found = substr(rest, RSTART, RLENGTH)
      rest = substr(rest, RSTART + RLENGTH)
      name = found
      sub(/^`/, "", name)
      sub(/`.*/, "", name)
      if (!(name in budget)) continue
      value = found
      sub(/^[^(]*\(/, "", value)
      gsub(/ /, "", value)
      given[name] = 1
      if (value + 0 != budget[name] + 0) {
        print FILENAME ":" FNR ": `" name "` gives " value ", bench/budgets.json " budget[name]
        bad = 1
      }
    }
  }
  END {
    for (name in budget) {
      if (!(name in given)) {
        print "bench/budgets.json: " name " is given in no guide as `" name "` (VALUE)"
        bad = 1
      }
    }
    exit bad
  }' "${TMPDIR:-/tmp}/budgets.$$" "$@" && {
  echo "every budget of bench/budgets.json is given in the guides, as the file gives it"
  exit 0
}
echo "FAIL: the guides and bench/budgets.json disagree"
exit 1
