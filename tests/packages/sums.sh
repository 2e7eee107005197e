#!/bin/sh
# The release set's SHA256SUMS: it names every file of the set (each regular file in OUT besides
# itself) and nothing else, and `sha256sum -c` passes in OUT.
# usage: sums.sh OUT
set -u
cd "$1" || exit 1
export LC_ALL=C
fail=0
files=$(find . -maxdepth 1 -type f ! -name SHA256SUMS | sed 's|^\./||' | sort)
listed=$(awk '{ print $2 }' SHA256SUMS | sort)
[ "$files" = "$listed" ] || {
  printf 'FAIL: the set holds\n%s\nbut SHA256SUMS lists\n%s\n' "$files" "$listed"; fail=1; }
sha256sum -c SHA256SUMS || fail=1
exit $fail
