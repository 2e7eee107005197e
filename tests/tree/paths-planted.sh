#!/bin/sh
# The check that every path the tree names exists (paths.sh), against faults planted where it
# must see them and against words it must leave alone. First a small tree of its own, without git,
# which passes; then one line at a time added to it, each case of the table below: a path that
# names nothing, in a comment, a CMake file or a bare file name, and a dead Markdown link (to a
# file, or to a heading), each reported as FILE:LINE: WORD and failing the check; a pattern with
# a placeholder in capitals, a URL, a build output, a variable, and paths and links that are
# there, which pass; and a picture of docs/pictures/ that no Markdown file links, which fails
# until one does. Then the tree itself, copied: one stale path in a comment of its sources, one
# dead link in its README and one picture that nothing links must fail it, with exactly those
# three lines more than the copy reports as it is.
# usage: paths-planted.sh ROOT
set -u
# shellcheck source=tests/tree/planted.sh
. "$(dirname "$0")/planted.sh"

# What names nothing is spelt from this word, and the folder above from the other, so that this
# file names no path that is not there itself.
g=gone
up=..

# The small tree, of names the tree has too, so that this file names none that is not there.
make_tree() {
  rm -rf "$1"
  mkdir -p "$1/src" "$1/tests/helpers" "$1/packaging"
  printf '// The program (src/main.cpp, tests/helpers/bits.h).\nint main() { return 0; }\n' \
    >"$1/src/main.cpp"
  printf '// tests/CMakeLists.txt names this.\n' >"$1/tests/helpers/bits.h"
  printf '# helpers/bits.h, %s/src/main.cpp\n' $up >"$1/tests/CMakeLists.txt"
  printf '# A tree\n\nSee [the guide](packaging/README-linux.md) and src/main.cpp.\n' \
    >"$1/README.md"
  printf '# The guide\n\n![a picture](%s/tests/helpers/bits.h) [back](%s/README.md#a-tree)\n' \
    $up $up >"$1/packaging/README-linux.md"
}

# check TREE: the check's report of TREE, its own lines only, into $report; its status in $status.
check() {
  sh "$here/paths.sh" "$1" >"$scratch/out" 2>&1
  status=$?
  report=$(grep -v '^FAIL: the paths above' "$scratch/out")
}

make_tree "$scratch/tree"
check "$scratch/tree"
{ [ $status = 0 ] && [ -z "$report" ]; } || bad "the small tree as it is: status $status, $report"

# FILE|LINE|WHAT THE CHECK REPORTS ("" where it must pass). The quotes beyond ASCII are a heading's.
# shellcheck disable=SC1111
while IFS='|' read -r file line expected; do
  make_tree "$scratch/tree"
  printf '%s\n' "$line" >>"$scratch/tree/$file"
  number=$(wc -l <"$scratch/tree/$file" | tr -d ' ')
  check "$scratch/tree"
  if [ -n "$expected" ]; then
    { [ $status = 1 ] && [ "$report" = "$file:$number: $expected" ]; } ||
      bad "$file: \"$line\": status $status, not 1, and \"$report\", not \"$expected\""
  else
    { [ $status = 0 ] && [ -z "$report" ]; } ||
      bad "$file: \"$line\": status $status, not 0, and \"$report\""
  fi
done <<CASES
src/main.cpp|// src/$g.cpp, in a comment|src/$g.cpp
src/main.cpp|// the end of a sentence: src/$g.cpp.|src/$g.cpp
src/main.cpp|#include "tests/$g/bits.h"|tests/$g/bits.h
src/main.cpp|// $g.cmake, a bare file name|$g.cmake
src/main.cpp|// $g.md, in prose|$g.md
tests/CMakeLists.txt|# helpers/$g.cpp, beside the file|helpers/$g.cpp
tests/CMakeLists.txt|# $up/src/$g.cpp|$up/src/$g.cpp
README.md|See [it](packaging/$g.md).|link packaging/$g.md
README.md|See [it](src/$g.cpp#L3).|link src/$g.cpp
README.md|[it]: packaging/$g.png|link packaging/$g.png
README.md|See [it](#$g), a heading it does not have.|link #$g
README.md|See [it](packaging/README-linux.md#$g).|link packaging/README-linux.md#$g
packaging/README-linux.md|![it](pictures/$g.png)|link packaging/pictures/$g.png
packaging/README-linux.md|<img src="$up/$g.png" alt="">|link $g.png
src/main.cpp|// tests/page/NAME.mjs, a pattern, and nibunhou-VERSION-web.html|
src/main.cpp|// https://example.org/src/$g.cpp, a URL|
src/main.cpp|// build/native/src/$g, what the build makes|
src/main.cpp|// \${dir}/src/$g.cpp, \$here/$g.cpp, src/*.cpp and %s/$g.cpp|
src/main.cpp|#include <sys/$g.h>|
src/main.cpp|// /usr/share/$g/x.cpp, an absolute path|
src/main.cpp|// src/main.cpp, src/ and tests/helpers, which are there; README.md and bits.h|
tests/CMakeLists.txt|# usr/share/doc/$g, no folder of the tree|
README.md|See [it](https://example.org/$g.md), [here](#a-tree) and [src](src/).|
README.md|See [the guide](packaging/README-linux.md#the-guide) and [the source](src/main.cpp#L1).|
README.md|## The guide — “its” 2×, café: [here](#the-guide--its-2-café-here)|
README.md|## The guide — “its” 2×, café: [here](#the-guide-—-“its”-2×-café-here)|link #the-guide-—-“its”-2×-café-here
packaging/README-linux.md|[up]($up/src/main.cpp) and [the source]($up/tests/helpers/bits.h)|
CASES

# A picture of docs/pictures/ that no Markdown file links fails the check, and passes once one does.
make_tree "$scratch/tree"
mkdir -p "$scratch/tree/docs/pictures"
printf 'not a picture\n' >"$scratch/tree/docs/pictures/$g.png"
check "$scratch/tree"
{ [ $status = 1 ] && [ "$report" = "docs/pictures/$g.png: linked from no Markdown file" ]; } ||
  bad "a picture that nothing links: status $status, not 1, and \"$report\""
printf '![it](docs/pictures/%s.png)\n' "$g" >>"$scratch/tree/README.md"
check "$scratch/tree"
{ [ $status = 0 ] && [ -z "$report" ]; } ||
  bad "a picture that the README links: status $status, not 0, and \"$report\""

# The tree itself, copied (without git, so that the check lists its files itself), with one
# stale path planted in a comment, one dead link in the README and one picture that nothing links.
mkdir "$scratch/copy"
(cd "$root" && { git ls-files --cached --others --exclude-standard 2>/dev/null ||
  find . \( -name .git -o -name build -o -name node_modules \) -prune -o -type f -print; } |
  while IFS= read -r file; do if [ -f "$file" ]; then printf '%s\n' "$file"; fi; done |
  tar -cf - -T -) | tar -xf - -C "$scratch/copy"
check "$scratch/copy"
before=$report
printf '// The search, as in src/%s.cpp.\n' "$g" >>"$scratch/copy/src/nibunhou.cpp"
printf '\nThe manual: [the page](docs/%s.md).\n' "$g" >>"$scratch/copy/README.md"
cp "$scratch/copy/docs/pictures/web.png" "$scratch/copy/docs/pictures/$g.png"
source_line=$(wc -l <"$scratch/copy/src/nibunhou.cpp" | tr -d ' ')
readme_line=$(wc -l <"$scratch/copy/README.md" | tr -d ' ')
check "$scratch/copy"
planted=$(printf '%s\n%s\n%s\n%s\n' "$before" "README.md:$readme_line: link docs/$g.md" \
  "src/nibunhou.cpp:$source_line: src/$g.cpp" \
  "docs/pictures/$g.png: linked from no Markdown file" | grep -v '^$' | sort)
[ $status = 1 ] || bad "the copy of the tree with its planted faults: status $status, not 1"
[ "$(printf '%s\n' "$report" | grep -v '^$' | sort)" = "$planted" ] ||
  bad "the copy of the tree with its planted faults: \"$report\", not \"$planted\""

[ $fail = 0 ] && echo "every planted path, link and unlinked picture was found, and nothing else"
exit $fail
