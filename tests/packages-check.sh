#!/bin/sh
# The release packages in OUT, as packages-build.sh left them: lintian finds nothing to warn of,
# each holds exactly the files it should with the right modes, the control fields are the ones
# Debian expects, and the stated Depends of the cross-built arm64 package cover what its program
# needs from the C library.
# usage: packages-check.sh SOURCE_DIR OUT VERSION
set -u
# One order for the file lists, whatever the locale.
export LC_ALL=C
source_dir=$1
out=$2
version=$3
fail=0
bad() { echo "FAIL: $*"; fail=1; }

deb_files="-rwxr-xr-x ./usr/bin/nibunhou
-rwxr-xr-x ./usr/bin/nibunhou-plot
-rwxr-xr-x ./usr/bin/pgnuplot
-rw-r--r-- ./usr/share/doc/nibunhou/changelog.gz
-rw-r--r-- ./usr/share/doc/nibunhou/copyright
-rw-r--r-- ./usr/share/man/man1/nibunhou-plot.1.gz
-rw-r--r-- ./usr/share/man/man1/nibunhou.1.gz
-rw-r--r-- ./usr/share/man/man1/pgnuplot.1.gz"

for arch in amd64 arm64; do
  deb=$out/nibunhou_${version}_${arch}.deb
  echo "== $deb"
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' ||
    true
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || bad "lintian warns of $deb"

  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort -k 2)
  [ "$files" = "$deb_files" ] || bad "$arch holds:
$files"
  dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -qv '^root/root$' && bad "$arch: a file not root's"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = nibunhou ] || bad "$arch Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || bad "$arch Version: $(field Version)"
  [ "$(field Architecture)" = "$arch" ] || bad "Architecture: $(field Architecture)"
  [ "$(field Section)" = math ] || bad "$arch Section: $(field Section)"
  [ "$(field Priority)" = optional ] || bad "$arch Priority: $(field Priority)"
  [ -n "$(field Maintainer)" ] || bad "$arch has no Maintainer"
  field Recommends | grep -qw gnuplot || bad "$arch does not recommend gnuplot"
  [ "$(field Description | wc -l)" -ge 3 ] || bad "$arch has no long Description"

  tree=$out/unpacked/$arch
  for program in nibunhou nibunhou-plot; do
    file "$tree/usr/bin/$program" | grep -q ', stripped' || bad "$arch: $program is not stripped"
  done
  cmp -s "$tree/usr/bin/pgnuplot" "$source_dir/plot/pgnuplot" ||
    bad "$arch: pgnuplot is not plot/pgnuplot"
  for page in nibunhou nibunhou-plot pgnuplot; do
    gzip -t "$tree/usr/share/man/man1/$page.1.gz" || bad "$arch: $page.1.gz is not gzip"
    gzip -cd "$tree/usr/share/man/man1/$page.1.gz" | cmp -s - "$source_dir/man/$page.1" ||
      bad "$arch: the manual page $page.1.gz is not man/$page.1"
  done
  head -n 1 "$tree/usr/share/doc/nibunhou/copyright" |
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    bad "$arch: copyright is not in the machine-readable format"
  grep -q 'Copyright (c) 2026 the nibunhou authors' "$source_dir/LICENSE" ||
    bad "LICENSE lacks the copyright line"

  # Every library the program needs is libc, and the newest GLIBC_ symbol version it asks for is
  # no newer than the version its Depends give.
  case $arch in
    amd64) objdump=objdump ;;
    arm64) objdump=aarch64-linux-gnu-objdump ;;
  esac
  programs="$tree/usr/bin/nibunhou $tree/usr/bin/nibunhou-plot"
  for program in $programs; do
    needed=$($objdump -p "$program" | awk '/NEEDED/ { print $2 }' | sort | tr '\n' ' ')
    case $needed in
      "libc.so.6 " | "ld-linux-aarch64.so.1 libc.so.6 ") ;;
      *) bad "$arch: $(basename "$program") needs libraries beyond libc: $needed" ;;
    esac
  done
  # shellcheck disable=SC2086
  newest=$(for program in $programs; do $objdump -T "$program"; done | grep -o 'GLIBC_[0-9.]*' |
    sed 's/GLIBC_//' | sort -V | tail -n 1)
  depends=$(field Depends)
  stated=$(echo "$depends" | sed -n 's/.*libc6 (>= \([0-9.]*\)).*/\1/p')
  [ -n "$stated" ] || bad "$arch Depends lack libc6: $depends"
  [ "$(printf '%s\n%s\n' "$newest" "$stated" | sort -V | tail -n 1)" = "$stated" ] ||
    bad "$arch needs GLIBC_$newest but Depends say libc6 (>= $stated)"
  echo "$arch: Depends: $depends (the programs ask for GLIBC_$newest)"
done

zip=$out/nibunhou-${version}-win64.zip
echo "== $zip"
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | sort | tr '\n' ' ')
top=nibunhou-$version-win64
expected=""
for file in LICENSE README.txt nibunhou-plot.exe nibunhou-plot.txt nibunhou.exe nibunhou.txt \
  pgnuplot.cmd pgnuplot.txt; do
  expected="$expected$top/$file "
done
[ "$listing" = "$expected" ] || bad "the zip holds: $listing"
unzipped=$out/unpacked/win64/$top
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
for page in nibunhou nibunhou-plot pgnuplot; do
  grep -q "^NAME\$" "$unzipped/$page.txt" && grep -q "^ *$page - " "$unzipped/$page.txt" ||
    bad "$page.txt is not the manual page as text"
done
cmp -s "$unzipped/pgnuplot.cmd" "$source_dir/plot/pgnuplot.cmd" ||
  bad "the zip's pgnuplot.cmd is not plot/pgnuplot.cmd"
cmp -s "$unzipped/README.txt" "$source_dir/packaging/README-windows.txt" ||
  bad "the zip's README.txt is not packaging/README-windows.txt"
cmp -s "$unzipped/LICENSE" "$source_dir/LICENSE" || bad "the zip's LICENSE differs"

[ $fail = 0 ] && echo "the packages hold what they should"
exit $fail
