#!/bin/sh
# Each manual page renders without a single warning, under groff and under mandoc's lint, and has
# every section a page promises. Every line of a fault begins with the name of its page; the
# status is 1 when any page has one.
# usage: man-page.sh PAGE...
set -u
[ $# -gt 0 ] || { echo "usage: man-page.sh PAGE..." >&2; exit 2; }
status=0
for page in "$@"; do
  name=$(basename "$page")
  faults=0
  # bad TEXT: a fault of this page, each line of TEXT under its name.
  bad() { printf '%s\n' "$1" | sed "s|^|$name: |"; faults=1; }
  if [ ! -f "$page" ]; then
    bad "no such file: $page"
  else
    out=$(groff -man -ww -z "$page" 2>&1) || bad "groff failed"
    [ -z "$out" ] || bad "groff: $out"
    out=$(mandoc -T lint -W warning "$page" 2>&1) || bad "mandoc failed"
    [ -z "$out" ] || bad "mandoc: $out"
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
      grep -q "^\.SH \"*$section\"*\$" "$page" || bad "no section $section"
    done
  fi
  if [ $faults = 0 ]; then
    echo "$name: clean"
  else
    status=1
  fi
done
exit $status
