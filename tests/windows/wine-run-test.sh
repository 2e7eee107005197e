#!/bin/sh
# The decision of wine-run.sh, against a stand-in wine that does, start by start, what a plan says:
# - a start that wine fails (ended with status 0 and not a word, as when its server goes; or with
#   status 1 and the c0000018 of a taken fixed address), then a run: said on descriptor 3 with
#   wine's message, the program started once more on the whole input, its answer and status kept;
# - two such starts: said twice, and the run fails with status 125;
# - a run that answered wrong, one that read its input and then ended without an exit of its own,
#   and one that raised an exception before it did anything: started once, never again, their
#   output and status as they were, nothing said;
# and in every case the program's own standard error passes unchanged, without wine's lines.
# usage: wine-run-test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0
bad() { printf 'FAIL: %s\n' "$*"; fail=1; }

# The stand-in wine: `wine PROGRAM`, each start taking the next word of $scratch/plan.
cat >"$scratch/wine" <<'EOF'
#!/bin/sh
n=$(($(cat "$FAKE/starts") + 1))
echo "$n" >"$FAKE/starts"
what=$(cut -d' ' -f"$n" "$FAKE/plan")
t=0024:0028
printf '%s\n' "$t:trace:module:load_dll looking for $1" >&2
case $what in
  silent) exit 0 ;;
  c0000018)
    echo "$t:err:virtual:map_user_shared_data failed to map the shared user data: c0000018" >&2
    exit 1 ;;
  crash)
    echo "$t:trace:seh:dispatch_exception code=c0000005 flags=0 addr=0000000140001000" >&2
    exit 5 ;;
esac
echo "$t:trace:file:NtReadFile (0x8,(nil),(nil),(nil),0x21e880,0xc814b0,0x00001000,(nil),(nil))" >&2
input=$(cat)
[ "$what" = read-then-ended ] && exit 0
echo "$t:trace:file:NtWriteFile (0xc,(nil),(nil),(nil),0x21ea40,0x21eae0,0x0000000d,(nil),(nil))" >&2
if [ "$what" = wrong ]; then printf 'no answer'; else printf 'answer to %s' "$input"; fi
printf 'the program says this\non its standard error\n' >&2
echo "$t:trace:module:LdrShutdownProcess ()" >&2
[ "$what" = wrong ] && exit 0
exit 3
EOF
chmod +x "$scratch/wine"

# case NAME PLAN STARTS OUTPUT STATUS SAID: wine-run.sh with "left right" as its input; the
# stand-in's starts, the output and status, and what the runner said on descriptor 3 (a pattern of
# grep -E, or - for nothing).
case_() {
  name=$1
  printf '%s' "$2" >"$scratch/plan"
  echo 0 >"$scratch/starts"
  printf 'left right' | FAKE=$scratch NIBUNHOU_WINE_BINARY=$scratch/wine WINEDEBUG=-all \
    "$here/wine-run.sh" 'C:\nibunhou.exe' >"$scratch/out" 2>"$scratch/err" 3>"$scratch/said"
  status=$?
  [ "$(cat "$scratch/starts")" = "$3" ] || bad "$name: $(cat "$scratch/starts") starts, not $3"
  [ "$(cat "$scratch/out")" = "$4" ] || bad "$name: output '$(cat "$scratch/out")', not '$4'"
  [ "$status" = "$5" ] || bad "$name: status $status, not $5"
  if [ "$6" = - ]; then
    [ ! -s "$scratch/said" ] || bad "$name: the runner said: $(cat "$scratch/said")"
  else
    grep -q -E "$6" "$scratch/said" || bad "$name: the runner said '$(cat "$scratch/said")'"
  fi
  case $4 in
    'answer to'* | 'no answer')
      expected='the program says this
on its standard error
' ;;
    *) expected= ;;
  esac
  [ "$(cat "$scratch/err"; echo .)" = "$expected." ] ||
    bad "$name: standard error '$(cat "$scratch/err")'"
}

fault='^emulator fault: wine ended C:.nibunhou.exe with status'
case_ runs run 1 'answer to left right' 3 -
case_ silent-start 'silent run' 2 'answer to left right' 3 "$fault 0 .*trace ends with: .*load_dll"
case_ c0000018-start 'c0000018 run' 2 'answer to left right' 3 "$fault 1 .*: c0000018"
case_ two-failed-starts 'silent silent run' 2 '' 125 'emulator fault again: .* the run fails'
case_ wrong-answer 'wrong run' 1 'no answer' 0 -
case_ read-then-ended 'read-then-ended run' 1 '' 0 -
case_ exception 'crash run' 1 '' 5 -
# Without descriptor 3 the runner says it on standard error.
printf 'silent run' >"$scratch/plan"
echo 0 >"$scratch/starts"
printf 'x' | FAKE=$scratch NIBUNHOU_WINE_BINARY=$scratch/wine "$here/wine-run.sh" 'C:\p.exe' \
  2>"$scratch/err" >/dev/null 3>&-
grep -q "^emulator fault: " "$scratch/err" || bad "no descriptor 3: nothing said on standard error"

[ $fail = 0 ] && echo "wine-run.sh started again only what wine ended before it read, wrote, \
exited or raised an exception, once, said so with wine's message, and failed a second such start"
exit $fail
