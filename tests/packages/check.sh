#!/bin/sh
# One package of the release set OUT (build/packages), as unpack-set.sh unpacked it in UNPACKED:
#   lintian ARCH...     lintian finds nothing to warn of in the Debian packages for ARCH...
#   deb ARCH TRIPLE BUILD SOURCES
#                       the Debian package for ARCH: it holds exactly its files, with the right
#                       modes, all root's; the control fields
#                       Debian expects; Depends that cover every library its programs need, at
#                       the symbol versions they ask for; and Debian's hardening-check passes on
#                       its programs, with the one false negative it can give shown to be one
#                       (with the compile commands of BUILD, the target's release build, for
#                       the sources that SOURCES gives each program: a line PROGRAM SOURCE...;
#                       node, or NIBUNHOU_NODE, reads BUILD's compile_commands.json).
#   static NAME TRIPLE  the static archive for processor NAME: its files, modes and owners; its
#                       programs statically linked, with no ELF interpreter and no library.
#   zip                 the Windows zip: its files, the programs needing only Windows' DLLs.
#   web                 the browser page: within its size budget, pageBytes of bench/budgets.json.
# The manual pages must be man/PAGE.1.in with the version and the changelog's date filled in.
# usage: check.sh SOURCE_DIR OUT UNPACKED VERSION deb ARCH TRIPLE BUILD SOURCES
#        check.sh SOURCE_DIR OUT UNPACKED VERSION static NAME TRIPLE
#        check.sh SOURCE_DIR OUT UNPACKED VERSION zip
#        check.sh SOURCE_DIR OUT UNPACKED VERSION lintian ARCH...
#        check.sh SOURCE_DIR OUT UNPACKED VERSION web
set -u
# One order for the file lists, whatever the locale.
export LC_ALL=C
source_dir=$1
out=$2
unpacked=$3
version=$4
kind=$5
fail=0
bad() { echo "FAIL: $*"; fail=1; }
pages="nibunhou nibunhou-plot pgnuplot"
# man_page PAGE: the manual page PAGE as the release gives it, with its version and the date of
# the changelog's newest entry.
man_date=$(date -u -d "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Date)" +%F)
man_page() {
  sed "s/@PROJECT_VERSION@/$version/g; s/@NIBUNHOU_RELEASE_DATE@/$man_date/g" \
    "$source_dir/man/$1.1.in"
}

# compile_command BUILD SOURCE: the folder and the command that compiled SOURCE in the build
# BUILD, on two lines, from its compile_commands.json.
compile_command() {
  "${NIBUNHOU_NODE:-node}" -e '
    const [commands, source] = process.argv.slice(1);
    let entries = [];
    try {
      entries = JSON.parse(require("fs").readFileSync(commands, "utf8"));
    } catch (error) {
      console.error(`${commands}: ${error.message}`);
    }
    const entry = entries.find((e) => e.file === source);
    if (!entry) process.exit(1);
    console.log(entry.directory + "\n" + entry.command);' "$1/compile_commands.json" "$2"
}

# stack_chk BUILD PROTECTION SOURCES...: the calls to __stack_chk_fail in the code that the
# commands of the release build BUILD emit for SOURCES with -fstack-protector-PROTECTION in place
# of the -fstack-protector-strong they have; "failed", and why on standard error, where a source
# has no such command or it fails.
stack_chk() {
  build=$1
  protection=$2
  shift 2
  assembly=$(mktemp)
  for source in "$@"; do
    found=$(compile_command "$build" "$source") || {
      echo "$build compiled no $source" >&2; rm -f "$assembly"; echo failed; return; }
    directory=$(printf '%s\n' "$found" | head -n 1)
    command=$(printf '%s\n' "$found" | tail -n +2)
    case " $command " in
      *" -fstack-protector-strong "*" -o "*" -c "*) ;;
      *) echo "not compiled with -fstack-protector-strong into an object: $command" >&2
         rm -f "$assembly"; echo failed; return ;;
    esac
    # The same command, with the other protection, giving assembly in place of the object.
    command=$(printf '%s\n' "$command" |
      sed "s/ -fstack-protector-strong / -fstack-protector-$protection /; s/ -o [^ ]* -c / -S -o - /")
    (cd "$directory" && eval "$command") >>"$assembly" || {
      echo "failed: $command" >&2; rm -f "$assembly"; echo failed; return; }
  done
  grep -c '__stack_chk_fail' "$assembly"
  rm -f "$assembly"
}

check_deb() {
  arch=$1
  triple=$2
  deb=$out/nibunhou_${version}_${arch}.deb
  tree=$unpacked/deb-$arch
  [ -f "$deb" ] || { bad "$deb was not made"; return; }
  expected="-rwxr-xr-x ./usr/bin/nibunhou
-rwxr-xr-x ./usr/bin/nibunhou-plot
-rwxr-xr-x ./usr/bin/pgnuplot
-rw-r--r-- ./usr/share/doc/nibunhou/changelog.gz
-rw-r--r-- ./usr/share/doc/nibunhou/copyright
-rw-r--r-- ./usr/share/man/man1/nibunhou-plot.1.gz
-rw-r--r-- ./usr/share/man/man1/nibunhou.1.gz
-rw-r--r-- ./usr/share/man/man1/pgnuplot.1.gz"
  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort -k 2)
  [ "$files" = "$expected" ] || bad "it holds:
$files"
  dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' | grep . &&
    bad "a folder's mode is not 0755"
  dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -qv '^root/root$' && bad "a file not root's"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = nibunhou ] || bad "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || bad "Version: $(field Version)"
  [ "$(field Architecture)" = "$arch" ] || bad "Architecture: $(field Architecture)"
  [ "$(field Section)" = math ] || bad "Section: $(field Section)"
  [ "$(field Priority)" = optional ] || bad "Priority: $(field Priority)"
  [ -n "$(field Maintainer)" ] || bad "no Maintainer"
  [ -n "$(field Installed-Size)" ] || bad "no Installed-Size"
  field Recommends | grep -qw gnuplot || bad "it does not recommend gnuplot"
  [ "$(field Description | wc -l)" -ge 3 ] || bad "no long Description"

  for program in nibunhou nibunhou-plot; do
    file "$tree/usr/bin/$program" | grep -q ', stripped' || bad "$program is not stripped"
  done
  cmp -s "$tree/usr/bin/pgnuplot" "$source_dir/plot/pgnuplot" || bad "pgnuplot is not plot/pgnuplot"
  for page in $pages; do
    man_page "$page" >"$tree.$page.1"
    gzip -cd "$tree/usr/share/man/man1/$page.1.gz" | cmp -s - "$tree.$page.1" ||
      bad "the manual page $page.1.gz is not man/$page.1.in for version $version"
  done
  head -n 1 "$tree/usr/share/doc/nibunhou/copyright" |
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    bad "copyright is not in the machine-readable format"
  gzip -cd "$tree/usr/share/doc/nibunhou/changelog.gz" |
    cmp -s - "$source_dir/packaging/changelog" ||
    bad "changelog.gz is not packaging/changelog"

  # Depends: every library a program needs is the C library (with its dynamic loader) or the
  # compiler's runtime, and for each the Depends give its package at no older a version than the
  # newest symbol version asked of it: GLIBC_ for libc6; for libgcc-s1 the newest minimal version
  # that Debian's symbols file of that library gives the symbols asked for.
  depends=$(field Depends)
  stated() { echo "$depends" | tr ',' '\n' | sed -n "s/^ *$1 (>= \([0-9.]*\))\$/\1/p"; }
  covers() { [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]; }
  programs="$tree/usr/bin/nibunhou $tree/usr/bin/nibunhou-plot"
  # shellcheck disable=SC2086
  needed=$(for program in $programs; do "$triple-objdump" -p "$program"; done |
    awk '/NEEDED/ { print $2 }' | sort -u | tr '\n' ' ')
  # shellcheck disable=SC2086
  dynamic=$(for program in $programs; do "$triple-objdump" -T "$program"; done)
  packages=""
  for library in $needed; do
    case $library in
      libc.so.6)
        packages="$packages libc6"
        newest=$(echo "$dynamic" | grep -o '(GLIBC_[0-9.]*)' | tr -d '()' | sed 's/GLIBC_//' |
          sort -V | tail -n 1)
        covers "$(stated libc6)" "$newest" ||
          bad "the programs ask for GLIBC_$newest; Depends: $depends" ;;
      libgcc_s.so.1)
        packages="$packages libgcc-s1"
        symbols=/var/lib/dpkg/info/libgcc-s1-$arch-cross.symbols
        [ "$arch" = amd64 ] && symbols=/var/lib/dpkg/info/libgcc-s1:amd64.symbols
        for symbol in $(echo "$dynamic" | awk '/\(GCC_/ { print $NF "@" $(NF - 1) }' |
          tr -d '()'); do
          minimal=$(awk -v s="$symbol" '$1 == s { print $2 }' "$symbols")
          [ -n "$minimal" ] || bad "$symbol is not in $symbols"
          covers "$(stated libgcc-s1)" "$minimal" ||
            bad "$symbol needs libgcc-s1 (>= $minimal); Depends: $depends"
        done ;;
      ld-linux*.so.* | ld64.so.*) ;;
      *) bad "a program needs $library, which Depends do not cover" ;;
    esac
  done
  named=$(echo "$depends" | tr ',' '\n' | sed 's/^ *\([^ ]*\).*/\1/' | sort | tr '\n' ' ')
  [ "$named" = "$(echo "$packages" | tr ' ' '\n' | grep . | sort | tr '\n' ' ')" ] ||
    bad "Depends name $named; the programs need the packages$packages"
  if [ "$arch" = amd64 ]; then
    # Natively, Debian's own tool computes them from the symbols files of the libraries.
    scratch=$(mktemp -d)
    mkdir "$scratch/debian" && touch "$scratch/debian/control"
    # shellcheck disable=SC2086
    shlibdeps=$(cd "$scratch" && dpkg-shlibdeps -O $programs 2>/dev/null |
      sed -n 's/^shlibs:Depends=//p')
    rm -rf "$scratch"
    [ "$shlibdeps" = "$depends" ] || bad "dpkg-shlibdeps gives $shlibdeps; Depends: $depends"
  fi
  echo "$arch: Depends: $depends (the programs need: $needed)"

  # Hardening: position-independent, stack protector, fortified calls, read-only relocations
  # and immediate binding, each checked by hardening-check. (Its further checks, control-flow
  # protection and stack clash protection, are not among the flags the packages are built with.)
  # A program with no function that needs a canary has no __stack_chk_fail, for which
  # hardening-check reports "Stack protected: no"; that is shown by compiling its sources with
  # the release flags, which emit no canary check at all, while -fstack-protector-all does.
  build=$3
  program_sources=$4
  for program in nibunhou nibunhou-plot; do
    report=$(hardening-check --nocfprotection "$tree/usr/bin/$program")
    echo "$report"
    echo "$report" | grep -q 'Stack protected: no' && {
      sources=$(sed -n "s/^$program //p" "$program_sources")
      [ -n "$sources" ] || bad "$program_sources gives no sources of $program"
      # shellcheck disable=SC2086
      strong=$(stack_chk "$build" strong $sources)
      # shellcheck disable=SC2086
      all=$(stack_chk "$build" all $sources)
      if [ -n "$sources" ] && [ "$strong" = 0 ] && [ "$all" -gt 0 ]; then
        echo " (a false negative: -fstack-protector-strong gives no function of $program a" \
          "canary; -fstack-protector-all would give $all)"
      else
        bad "$program: stack protector missing ($strong canary checks in its sources)"
      fi
    }
    hardening-check --nocfprotection --nostackprotector "$tree/usr/bin/$program" >/dev/null ||
      bad "hardening-check fails on $program"
  done
}

# lintian over the .debs of the given architectures at once (its start is most of its time).
check_lintian() {
  debs=""
  for arch in "$@"; do
    deb=$out/nibunhou_${version}_${arch}.deb
    [ -f "$deb" ] || bad "$deb was not made"
    debs="$debs $deb"
  done
  # shellcheck disable=SC2086
  report=$(lintian --fail-on error,warning $debs 2>&1) || bad "lintian warns:"
  echo "$report" | grep -v 'running with root privileges'
  echo "lintian:$debs"
}

check_static() {
  name=$1
  triple=$2
  top=nibunhou-$version-linux-$name
  archive=$out/$top.tar.gz
  tree=$unpacked/linux-$name/$top
  [ -f "$archive" ] || { bad "$archive was not made"; return; }
  expected="drwxr-xr-x $top/
-rw-r--r-- $top/LICENSE
-rw-r--r-- $top/README.md
drwxr-xr-x $top/bin/
-rwxr-xr-x $top/bin/nibunhou
-rwxr-xr-x $top/bin/nibunhou-plot
-rwxr-xr-x $top/bin/pgnuplot
drwxr-xr-x $top/share/
drwxr-xr-x $top/share/man/
drwxr-xr-x $top/share/man/man1/
-rw-r--r-- $top/share/man/man1/nibunhou-plot.1
-rw-r--r-- $top/share/man/man1/nibunhou.1
-rw-r--r-- $top/share/man/man1/pgnuplot.1"
  listing=$(tar -tvzf "$archive" --numeric-owner)
  files=$(echo "$listing" | awk '{ print $1, $6 }')
  [ "$files" = "$expected" ] || bad "it holds, in this order:
$files"
  echo "$listing" | awk '{ print $2 }' | grep -qv '^0/0$' && bad "a file not root's"
  cmp -s "$tree/README.md" "$source_dir/packaging/README-linux.md" ||
    bad "README.md is not packaging/README-linux.md"
  cmp -s "$tree/LICENSE" "$source_dir/LICENSE" || bad "LICENSE differs"
  cmp -s "$tree/bin/pgnuplot" "$source_dir/plot/pgnuplot" || bad "pgnuplot is not plot/pgnuplot"
  for page in $pages; do
    man_page "$page" | cmp -s "$tree/share/man/man1/$page.1" - ||
      bad "$page.1 is not man/$page.1.in for version $version"
  done

  # Statically linked: no interpreter, no library; position-independent (static-pie) where the C
  # library offers it, that is where it has rcrt1.o; read-only after relocation (GNU_RELRO).
  # The objects are those of the .deb, with its stack protector and fortified calls.
  cxx=$triple-g++
  [ "$name" = x86_64 ] && cxx=g++
  case $("$cxx" -print-file-name=rcrt1.o) in
    /*) linked="static-pie linked" ;;
    *) linked="statically linked" ;;
  esac
  for program in nibunhou nibunhou-plot; do
    described=$(file -b "$tree/bin/$program")
    echo "$program: $described"
    case $described in
      *"$linked"*", stripped") ;;
      *) bad "$program is not $linked and stripped" ;;
    esac
    headers=$(readelf -lW "$tree/bin/$program")
    echo "$headers" | grep -q 'INTERP' && bad "$program has an ELF interpreter"
    echo "$headers" | grep -q 'GNU_RELRO' || bad "$program has no read-only relocations"
    readelf -dW "$tree/bin/$program" | grep -q NEEDED && bad "$program needs a library"
  done
  echo "$name: $linked, read-only after relocation, no interpreter, no library"
}

check_zip() {
  top=nibunhou-$version-win64
  zip=$out/$top.zip
  [ -f "$zip" ] || { bad "$zip was not made"; return; }
  listing=$(unzip -Z1 "$zip" | tr '\n' ' ')
  expected=""
  for file in LICENSE README.txt nibunhou-plot.exe nibunhou-plot.txt nibunhou.exe nibunhou.txt \
    pgnuplot.cmd pgnuplot.txt; do
    expected="$expected$top/$file "
  done
  [ "$listing" = "$expected" ] || bad "the zip holds, in this order: $listing"
  unzipped=$unpacked/win64/$top
  for exe in nibunhou.exe nibunhou-plot.exe; do
    # Static: the only DLLs it imports are Windows' own.
    dlls=$(x86_64-w64-mingw32-objdump -p "$unzipped/$exe" | awk '/DLL Name/ { print tolower($3) }' |
      sort -u | tr '\n' ' ')
    for dll in $dlls; do
      case $dll in
        kernel32.dll | msvcrt.dll | api-ms-win-*) ;;
        *) bad "$exe needs $dll" ;;
      esac
    done
  done
  for page in $pages; do
    if ! grep -q "^NAME\$" "$unzipped/$page.txt" || ! grep -q "^ *$page - " "$unzipped/$page.txt"
    then
      bad "$page.txt is not the manual page as text"
    fi
  done
  cmp -s "$unzipped/pgnuplot.cmd" "$source_dir/plot/pgnuplot.cmd" ||
    bad "the zip's pgnuplot.cmd is not plot/pgnuplot.cmd"
  cmp -s "$unzipped/README.txt" "$source_dir/packaging/README-windows.txt" ||
    bad "the zip's README.txt is not packaging/README-windows.txt"
  cmp -s "$unzipped/LICENSE" "$source_dir/LICENSE" || bad "the zip's LICENSE differs"
}

check_web() {
  page=$out/nibunhou-$version-web.html
  [ -f "$page" ] || { bad "$page was not made"; return; }
  size=$(wc -c <"$page")
  budget=$(sed -n 's/^ *"pageBytes": *\([0-9][0-9]*\),*$/\1/p' "$source_dir/bench/budgets.json")
  [ -n "$budget" ] || { bad "bench/budgets.json has no pageBytes"; return; }
  echo "nibunhou-$version-web.html: $size bytes"
  [ "$size" -le "$budget" ] || bad "the page is $size bytes, over its budget of $budget"
}

case $kind in
  deb) check_deb "$6" "$7" "$8" "$9" ;;
  static) check_static "$6" "$7" ;;
  zip) check_zip ;;
  web) check_web ;;
  lintian) shift 5; check_lintian "$@" ;;
  *) echo "usage: check.sh SOURCE_DIR OUT UNPACKED VERSION deb|static|zip|lintian|web ..." >&2
     exit 2 ;;
esac
[ $fail = 0 ] && echo "the package holds what it should"
exit $fail
