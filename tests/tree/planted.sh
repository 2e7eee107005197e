# What the checks against planted faults share, read by each with `.`: here, the folder of the
# checks; root, the tree given as the first argument; scratch, a folder of their own, removed at
# the end; and bad MESSAGE, which says FAIL: MESSAGE and makes fail 1.
# shellcheck shell=sh disable=SC2034
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:?usage: $0 ROOT}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
