#!/bin/sh
# Every path of the tree that the tree's own text files name exists: in comments, scripts, usage
# lines, the CMake files and the docs. A word counts as a path of the tree when it has a slash and
# its first folder is one at the top of the tree (src/main.cpp), one beside the file that names it
# or above it (helpers/x87.h in tests/CMakeLists.txt), or ..; and when it is a bare file name
# with one of the sources' extensions (targets.cmake), which must be the name of a file somewhere
# in the tree. Every relative link of the Markdown files ([text](target), <img src="target">, a
# reference's definition) must name a file or folder, from the folder of the file that holds it,
# and a link to a heading of a Markdown file (#the-plot, README.md#releases) one it has. Every
# picture of docs/pictures/ is the target of such a link, from a guide or the README.
#
# Not paths: a pattern, whose name holds a placeholder in capitals (tests/page/NAME.mjs,
# nibunhou-VERSION-web.html), or a variable or a wildcard ($build/x, tests/*.cpp, %s); an
# absolute path (/usr/bin/gnuplot), and one from the folder a command is run in (./nibunhou);
# what the build makes, in build/ or node_modules/, and the few names of its outputs listed below;
# a URL.
#
# The tree's files are those git tracks, and the new ones it does not ignore, where ROOT is the
# top of a git work tree; otherwise every file under ROOT, but for build/, node_modules/ and .git.
# Prints each path that names nothing as FILE:LINE: PATH, each picture that nothing links as
# FILE: linked from no Markdown file, and then fails.
# usage: paths.sh [ROOT]
set -eu
root=$(cd "${1:-.}" && pwd -P)
cd "$root"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if command -v git >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]
then
  git ls-files --cached --others --exclude-standard
else
  find . \( -name .git -o -name build -o -name node_modules \) -prune -o -type f -print |
    sed 's|^\./||'
fi | sort -u | while IFS= read -r file; do
  # A tracked file deleted in the work tree names nothing any more.
  if [ -f "$file" ]; then printf '%s\n' "$file"; fi
done >"$scratch/files"

# The files whose words are read: text, not the inputs of the fuzzer or the registry's lockfile.
grep -v -e '^fuzz/corpus/' -e '^package-lock\.json$' "$scratch/files" | tr '\n' '\0' |
  xargs -0 grep -I -l '' -- >"$scratch/texts" || true

# The file list comes first, then the files whose words are read, all in one run of awk.
# shellcheck disable=SC2016
LC_ALL=C awk -v texts="$scratch/texts" '
# What the build makes, named in the tree bare or in the folders of the build: the page and its
# plots, the WebAssembly build of the program, the portable copy of the test of the arithmetic, and
# the logs; and the products whose names end as a file name does.
BEGIN {
  split("nibunhou.html nibunhou.js nibunhou_reads.js nibunhou_observed.js plot.svg " \
        "kakutyou_portable_test.cpp build.log xterm.js Node.js", made, " ")
  for (i in made) generated[made[i]] = 1
  # The sources whose bare names must be files of the tree. The C and C++ system headers are
  # named in angle brackets, which make a word no path.
  split("cpp h cmake sh mjs js md in", exts, " ")
  for (i in exts) checked_ext[exts[i]] = 1
  bad = 0
  while ((getline file < texts) > 0) ARGV[ARGC++] = file
  close(texts)
}

FNR == 1 { ++fileno }

# The file list: each file, the folders above it, its name, and the capital words of its name
# (README), which are not placeholders.
fileno == 1 {
  tracked[$0] = 1
  n = split($0, part, "/")
  base[part[n]] = 1
  top[part[1]] = 1
  prefix = ""
  for (i = 1; i < n; ++i) {
    prefix = prefix (i > 1 ? "/" : "") part[i]
    folder[prefix] = 1
  }
  m = split($0, word, /[\/._-]/)
  for (i = 1; i <= m; ++i) if (word[i] ~ /^[A-Z][A-Z0-9]+$/) real_capitals[word[i]] = 1
  next
}

# PATH with its . and .. folders resolved; "" for the top, "/.." above it.
function normal(path,    n, part, out, k, i, j) {
  n = split(path, part, "/")
  k = 0
  for (i = 1; i <= n; ++i) {
    if (part[i] == "" || part[i] == ".") continue
    if (part[i] == "..") {
      if (k == 0) return "/.."
      --k
      continue
    }
    out[++k] = part[i]
  }
  path = ""
  for (j = 1; j <= k; ++j) path = path (j > 1 ? "/" : "") out[j]
  return path
}

function exists(path) {
  path = normal(path)
  return path == "" || (path in tracked) || (path in folder)
}

function joined(dir, path) { return dir == "" ? path : dir "/" path }

function placeholder(name,    m, word, i) {
  m = split(name, word, /[\/._-]/)
  for (i = 1; i <= m; ++i) {
    if (word[i] ~ /^[A-Z][A-Z0-9]+$/ && !(word[i] in real_capitals)) return 1
  }
  return 0
}

function report(what) {
  print FILENAME ":" FNR ": " what
  bad = 1
}

# Whether the word WORD of a file in DIR, which has a slash, names a path of the tree that is
# not there.
function stale_path(word, dir,    first, name, up) {
  if (word ~ /^\//) return 0
  first = word
  sub(/\/.*/, "", first)
  name = word
  sub(/.*\//, "", name)
  if (first == "build" || first == "node_modules" || first == "." || (name in generated)) return 0
  if (first == "..") return !exists(joined(dir, word))
  if (first in top) return !exists(word)
  # A folder beside the file, or above it.
  for (up = dir; up != ""; ) {
    if (joined(up, first) in folder) {
      if (exists(joined(up, word))) return 0
    }
    if (up !~ /\//) break
    sub(/\/[^\/]*$/, "", up)
  }
  for (up = dir; up != ""; ) {
    if (joined(up, first) in folder) return 1
    if (up !~ /\//) break
    sub(/\/[^\/]*$/, "", up)
  }
  return 0
}

function check_word(word, dir,    ext) {
  sub(/[.]+$/, "", word)
  if (word == "" || word ~ /[$*%{}<>~]/ || placeholder(word)) return
  if (word ~ /\//) {
    if (stale_path(word, dir)) report(word)
    return
  }
  if (word !~ /^[A-Za-z0-9_][A-Za-z0-9_@+-]*(\.[A-Za-z0-9_@+-]+)*\.[a-z]+$/) return
  ext = word
  sub(/.*\./, "", ext)
  if ((ext in checked_ext) && !(word in base) && !(word in generated)) report(word)
}

# The anchor a heading of a Markdown file gives (the way GitHub makes them): its text as shown, in
# small letters, without its marks and stops, a hyphen for each space. Of the letters beyond ASCII, in
# UTF-8, those of U+0080 to U+00BF and of U+2000 to U+2FFF, and the signs of times and division,
# are marks (the dashes, quotes, signs and arrows) and go too; the others are letters, and stay.
function anchor_of(heading,    out, i, c) {
  sub(/^#+[ \t]*/, "", heading)
  sub(/[ \t]+#*[ \t]*$/, "", heading)
  # A link in it gives its text alone.
  gsub(/\]\([^)]*\)/, "", heading)
  heading = tolower(heading)
  out = ""
  for (i = 1; i <= length(heading); ++i) {
    c = substr(heading, i, 1)
    if (c == "\302" || (c == "\303" && substr(heading, i + 1, 1) ~ /[\227\267]/)) ++i
    else if (c == "\342") i += 2
    else if (c == " ") out = out "-"
    else if (c ~ /[a-z0-9_-]/ || c > "~") out = out c
  }
  return out
}

# A heading of FILENAME: its anchor, with -1, -2 and on after the first of the same.
function add_anchor(anchor,    n) {
  n = seen_anchor[FILENAME SUBSEP anchor]++
  anchors[FILENAME SUBSEP (n == 0 ? anchor : anchor "-" n)] = 1
}

# A link of FILENAME, in DIR, at FNR; checked at the end, when every heading is known.
function add_link(target, dir) {
  if (target ~ /^[A-Za-z][A-Za-z0-9+.-]*:/ || target == "") return
  ++links
  link_target[links] = target
  link_dir[links] = dir
  link_file[links] = FILENAME
  link_line[links] = FNR
}

function check_link(target, dir, file, line,    path, anchor) {
  path = target
  anchor = ""
  if (path ~ /#/) {
    anchor = path
    sub(/^[^#]*#/, "", anchor)
    sub(/#.*/, "", path)
  }
  sub(/\?.*/, "", path)
  if (path == "") path = file
  else if (path ~ /^\//) path = normal(substr(path, 2))
  else path = normal(joined(dir, path))
  if (exists(path)) linked[path] = 1
  if (!exists(path)) {
    print file ":" line ": link " path
    bad = 1
  } else if (anchor != "" && path ~ /\.md$/ && !((path SUBSEP anchor) in anchors)) {
    print file ":" line ": link " (target ~ /^#/ ? "" : path) "#" anchor
    bad = 1
  }
}

{
  dir = FILENAME
  if (dir ~ /\//) sub(/\/[^\/]*$/, "", dir)
  else dir = ""
  line = $0
  if (FILENAME ~ /\.md$/) {
    if (FNR == 1) fenced = 0
    if (line ~ /^ *(```|~~~)/) fenced = !fenced
    if (!fenced && line ~ /^#+ /) add_anchor(anchor_of(line))
    rest = line
    while (!fenced && match(rest, /<a (id|name)="[^"]+"/)) {
      target = substr(rest, RSTART, RLENGTH)
      sub(/^<a [a-z]*="/, "", target)
      sub(/"$/, "", target)
      anchors[FILENAME SUBSEP target] = 1
      rest = substr(rest, RSTART + RLENGTH)
    }
    rest = line
    while (!fenced && match(rest, /\]\([^) ]+/)) {
      target = substr(rest, RSTART + 2, RLENGTH - 2)
      sub(/^</, "", target)
      sub(/>$/, "", target)
      add_link(target, dir)
      rest = substr(rest, RSTART + RLENGTH)
    }
    rest = line
    while (!fenced && match(rest, /(src|href)="[^"]*"/)) {
      target = substr(rest, RSTART, RLENGTH)
      sub(/^[a-z]*="/, "", target)
      sub(/"$/, "", target)
      add_link(target, dir)
      rest = substr(rest, RSTART + RLENGTH)
    }
    if (!fenced && match(line, /^ *\[[^]]+\]: *[^ ]+/)) {
      target = line
      sub(/^ *\[[^]]+\]: */, "", target)
      sub(/ .*/, "", target)
      add_link(target, dir)
      line = ""
    }
    # The links checked, their targets are not read again as words.
    if (!fenced) {
      gsub(/\]\([^)]*\)/, "]", line)
      gsub(/(src|href)="[^"]*"/, "", line)
    }
  }
  gsub(/[A-Za-z][A-Za-z0-9+.-]*:\/\/[^] \t"\047<>)`]*/, " ", line)
  while (match(line, /[A-Za-z0-9_.@+~\/${}*%<>-]+/)) {
    check_word(substr(line, RSTART, RLENGTH), dir)
    line = substr(line, RSTART + RLENGTH)
  }
}

END {
  for (i = 1; i <= links; ++i) check_link(link_target[i], link_dir[i], link_file[i], link_line[i])
  for (file in tracked) {
    if (file ~ /^docs\/pictures\// && !(file in linked)) {
      print file ": linked from no Markdown file"
      bad = 1
    }
  }
  exit bad
}
' "$scratch/files" && exit 0
echo "FAIL: the paths above name nothing in $root"
exit 1
