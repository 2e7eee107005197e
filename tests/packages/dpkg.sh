#!/bin/sh
# The amd64 package installed for real: `dpkg -i`, the installed program run through the outcome
# table (DIALOGUE_TEST with NIBUNHOU_PROGRAM=/usr/bin/nibunhou), the installed nibunhou-plot
# against a recording pgnuplot, `man -w` for the manual pages, then `dpkg -r`, after which not one
# of its files is left. It changes the machine, so it runs only as root in CI (CI=true). A
# nibunhou that an earlier run left installed is removed first, so that what is tested is this
# package, installed on a machine without it.
# usage: dpkg.sh OUT DIALOGUE_TEST VERSION
set -u
out=$1
dialogue_test=$2
version=$3
if [ "${CI:-}" != true ] || [ "$(id -u)" != 0 ]; then
  echo "skipped: installs into the system, so only as root in CI (CI=true)"
  exit 0
fi
installed() { dpkg-query -W -f='${Status}' nibunhou 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
  echo "nibunhou $(dpkg-query -W -f='${Version}' nibunhou) is installed already; removing it first"
  dpkg -r nibunhou || { echo "FAIL: cannot remove the nibunhou installed before"; exit 1; }
  installed && { echo "FAIL: nibunhou is still installed"; exit 1; }
fi

fail=0
dpkg -i "$out/nibunhou_${version}_amd64.deb" || { echo "FAIL: dpkg -i"; exit 1; }
[ "$(dpkg-query -W -f='${Version}' nibunhou)" = "$version" ] || {
  echo "FAIL: the installed version is not $version"; fail=1; }
files=$(dpkg -L nibunhou)
for f in /usr/bin/nibunhou /usr/bin/nibunhou-plot /usr/bin/pgnuplot \
  /usr/share/man/man1/nibunhou.1.gz /usr/share/man/man1/nibunhou-plot.1.gz \
  /usr/share/man/man1/pgnuplot.1.gz /usr/share/doc/nibunhou/copyright; do
  [ -e "$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
NIBUNHOU_PROGRAM=/usr/bin/nibunhou "$dialogue_test" --gtest_filter='Outcomes/*' || fail=1
"$(dirname "$0")/plot.sh" /usr/bin/nibunhou-plot || fail=1
for page in nibunhou nibunhou-plot pgnuplot; do
  where=$(man -w "$page" 2>/dev/null)
  [ "$where" = "/usr/share/man/man1/$page.1.gz" ] || {
    echo "FAIL: man -w $page gives '$where'"; fail=1; }
done

dpkg -r nibunhou || { echo "FAIL: dpkg -r"; exit 1; }
installed && { echo "FAIL: nibunhou is still installed after dpkg -r"; fail=1; }
for f in $files; do
  # The package's own files and folders are gone; the folders it shares (/usr, /usr/bin, ...)
  # stay, as they belong to other packages too.
  if [ -f "$f" ] || [ -L "$f" ]; then
    echo "FAIL: $f is left after dpkg -r"
    fail=1
  fi
done
[ -e /usr/share/doc/nibunhou ] && { echo "FAIL: /usr/share/doc/nibunhou is left"; fail=1; }
[ $fail = 0 ] &&
  echo "installed, ran the outcome table and the plot command, removed without a trace"
exit $fail
