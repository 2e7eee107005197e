#!/bin/sh
# The amd64 package installed for real: `dpkg -i`, the installed program run through the outcome
# table (DIALOGUE_TEST with NIBUNHOU_PROGRAM=/usr/bin/nibunhou), the installed nibunhou-plot
# against a recording pgnuplot, `man -w` for the manual pages, then `dpkg -r`, after which not one
# of its files is left. It changes the machine, so it runs only as root in CI (CI=true). A
# nibunhou that an earlier run left installed is removed first, so that what is tested is this
# package, installed on a machine without it.
# Two runs of the suite on one machine (two clones, as CI runners that share a host) take turns:
# each holds /var/lock/nibunhou-dpkg-test.lock from before its first dpkg until it has checked
# the removal, so that neither installs, runs or removes the package while the other does. A run
# waits for it up to NIBUNHOU_DPKG_WAIT seconds (600), and fails saying so, and who holds it,
# when the time is up. The same wait covers dpkg's own lock, which apt or a dpkg outside the
# suite may hold.
# usage: dpkg.sh OUT DIALOGUE_TEST VERSION
set -u
out=$1
dialogue_test=$2
version=$3
if [ "${CI:-}" != true ] || [ "$(id -u)" != 0 ]; then
  echo "skipped: installs into the system, so only as root in CI (CI=true)"
  exit 0
fi
wait=${NIBUNHOU_DPKG_WAIT:-600}
lock=${NIBUNHOU_DPKG_LOCK:-/var/lock/nibunhou-dpkg-test.lock}
holder() {
  h=$(cat "$lock" 2>/dev/null)
  echo "${h:-a process that has not said who it is}"
}
exec 9>>"$lock" || { echo "FAIL: cannot open the lock $lock"; exit 1; }
if ! flock -n 9; then
  echo "waiting for $lock, held by $(holder)"
  if ! flock -w "$wait" 9; then
    echo "FAIL: waited $wait s for $lock, which is still held by $(holder)"
    exit 1
  fi
fi
# Who holds it, for the run that waits: this process and the set it installs.
echo "pid $$ since $(date -u +%H:%M:%S), installing $out" >"$lock"

# dpkg ARGUMENTS, again every two seconds while dpkg says that another dpkg or apt holds its
# lock (it does not wait itself), up to the same time.
dpkg_waiting() {
  started=$(date +%s)
  while :; do
    said=$(dpkg "$@" 2>&1)
    status=$?
    [ -n "$said" ] && printf '%s\n' "$said"
    [ $status = 0 ] && return 0
    case $said in
      *"locked by another process"*) ;;
      *) return $status ;;
    esac
    if [ $(($(date +%s) - started)) -ge "$wait" ]; then
      echo "FAIL: dpkg's own lock was held by another process for $wait s"
      return $status
    fi
    echo "dpkg's own lock is held by another process; dpkg $* again in 2 s"
    sleep 2
  done
}

installed() { dpkg-query -W -f='${Status}' nibunhou 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
  echo "nibunhou $(dpkg-query -W -f='${Version}' nibunhou) is installed already; removing it first"
  dpkg_waiting -r nibunhou || { echo "FAIL: cannot remove the nibunhou installed before"; exit 1; }
  installed && { echo "FAIL: nibunhou is still installed"; exit 1; }
fi

fail=0
dpkg_waiting -i "$out/nibunhou_${version}_amd64.deb" || { echo "FAIL: dpkg -i"; exit 1; }
[ "$(dpkg-query -W -f='${Version}' nibunhou)" = "$version" ] || {
  echo "FAIL: the installed version is not $version"; fail=1; }
files=$(dpkg -L nibunhou)
for f in /usr/bin/nibunhou /usr/bin/nibunhou-plot /usr/bin/pgnuplot \
  /usr/share/man/man1/nibunhou.1.gz /usr/share/man/man1/nibunhou-plot.1.gz \
  /usr/share/man/man1/pgnuplot.1.gz /usr/share/doc/nibunhou/copyright; do
  [ -e "$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
# (What they start does not hold the lock: 9>&-.)
NIBUNHOU_PROGRAM=/usr/bin/nibunhou "$dialogue_test" --gtest_filter='Outcomes/*' 9>&- || fail=1
"$(dirname "$0")/plot.sh" /usr/bin/nibunhou-plot 9>&- || fail=1
for page in nibunhou nibunhou-plot pgnuplot; do
  where=$(man -w "$page" 2>/dev/null)
  [ "$where" = "/usr/share/man/man1/$page.1.gz" ] || {
    echo "FAIL: man -w $page gives '$where'"; fail=1; }
done

dpkg_waiting -r nibunhou || { echo "FAIL: dpkg -r"; exit 1; }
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
