#!/bin/sh
# One version, project(VERSION) of CMakeLists.txt, given here by CMake: the newest entry of
# packaging/changelog, the .TH header of every manual page ("nibunhou VERSION") and every
# release file name that the READMEs give must all say it. (The packages take it from CMake; the
# package tests check their Version fields and file names.)
# usage: packages-version.sh SOURCE_DIR VERSION
set -u
source_dir=$1
version=$2
fail=0
bad() { echo "FAIL: $*"; fail=1; }

changelog=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -SVersion)
[ "$changelog" = "$version" ] || bad "packaging/changelog says $changelog, CMakeLists.txt $version"
for page in "$source_dir"/man/*.1; do
  header=$(sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "\([^"]*\)".*/\1/p' "$page")
  [ "$header" = "nibunhou $version" ] ||
    bad "$(basename "$page") says \"$header\" in .TH, not \"nibunhou $version\""
done
for readme in "$source_dir/README.md" "$source_dir"/packaging/README-*; do
  for named in $(grep -o 'nibunhou[_-][0-9][0-9.]*[0-9]' "$readme" | sed 's/^nibunhou[_-]//' |
    sort -u); do
    [ "$named" = "$version" ] || bad "$(basename "$readme") names version $named"
  done
done
[ $fail = 0 ] && echo "CMakeLists.txt, the changelog, the manual pages and the READMEs say $version"
exit $fail
