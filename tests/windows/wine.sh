#!/bin/sh
# wine (NIBUNHOU_WINE_BINARY) as the Windows tests start it: without address space randomization.
# Debian's wine64 has no preloader, which would hold Windows' fixed addresses free before the
# Linux loader places anything; with randomization a start now and then finds one of them taken
# (the shared user data at 0x7ffe0000) and ends at once, with status 1, no output, and
# "failed to map the shared user data: c0000018" on wine's err channel.
# usage: wine.sh ARGUMENTS...   (as wine takes them)
exec setarch -R "${NIBUNHOU_WINE_BINARY:?the wine binary}" "$@"
