#!/bin/sh
# Creates the wine prefix of the Windows tests (WINEPREFIX) and starts its server, which stays
# until `wineserver -k`. What the server and wine's services leave running writes to LOG, not to
# the test's output, which would otherwise be held open.
# usage: wine-prefix.sh WINESERVER WINE LOG
set -u
mkdir -p "$WINEPREFIX"
if ! ("$1" -p && "$2" wineboot --init) </dev/null >"$3" 2>&1; then
  cat "$3" >&2
  exit 1
fi
