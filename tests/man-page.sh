#!/bin/sh
# The manual page renders without a single warning, under groff and under mandoc's lint.
# usage: man-page.sh PAGE
set -u
page=$1
status=0
out=$(groff -man -ww -z "$page" 2>&1) || status=1
[ -z "$out" ] || { printf 'groff:\n%s\n' "$out"; status=1; }
out=$(mandoc -T lint -W warning "$page" 2>&1) || status=1
[ -z "$out" ] || { printf 'mandoc:\n%s\n' "$out"; status=1; }
# Every section the page promises is there.
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  grep -q "^\.SH \"*$section\"*\$" "$page" || { echo "no section $section"; status=1; }
done
exit $status
