#!/bin/sh
# One version, project(VERSION) of CMakeLists.txt, given here by CMake: the newest entry of
# packaging/changelog must say it; every manual page takes it at build time ("nibunhou
# @PROJECT_VERSION@" in its .TH header), and the READMEs and the guides of docs/ name the release
# files with VERSION in place of any version. (The packages take it from CMake; the package tests
# check their Version fields, their manual pages and their file names.)
# usage: version.sh SOURCE_DIR VERSION
set -u
source_dir=$1
version=$2
fail=0
bad() { echo "FAIL: $*"; fail=1; }

changelog=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -SVersion)
[ "$changelog" = "$version" ] || bad "packaging/changelog says $changelog, CMakeLists.txt $version"
for page in "$source_dir"/man/*.1.in; do
  header=$(sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "\([^"]*\)".*/\1/p' "$page")
  [ "$header" = "nibunhou @PROJECT_VERSION@" ] ||
    bad "$(basename "$page") says \"$header\" in .TH, not \"nibunhou @PROJECT_VERSION@\""
done
# The guides are read where they are: a docs/ without one would pass unread.
[ -n "$(ls "$source_dir"/docs/*.md 2>/dev/null)" ] || bad "docs/ holds no guide to read"
read=0
for readme in "$source_dir/README.md" "$source_dir/CONTRIBUTING.md" "$source_dir"/docs/*.md \
  "$source_dir"/packaging/README-*; do
  [ -f "$readme" ] || continue
  read=$((read + 1))
  named=$(grep -o 'nibunhou[_-][0-9][0-9.]*[0-9]' "$readme" | sort -u | tr '\n' ' ')
  [ -z "$named" ] || bad "${readme#"$source_dir"/} names a version, not VERSION: $named"
done
[ $fail = 0 ] && echo "CMakeLists.txt and the changelog say $version; the manual pages take it at" \
  "build time, and the $read READMEs and guides name no other"
exit $fail
