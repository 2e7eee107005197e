#!/bin/sh
# The check that the guides give the budgets as bench/budgets.json does (budgets.sh), against
# faults planted in a copy of this tree's guides and budgets: as they are, they pass; a budget's
# value changed in a guide (in the file's own form, and with its groups of three apart), a budget
# added to the file that no guide gives, and a budget that the guides no longer give as `NAME`
# (VALUE) must each fail it with exactly the line that says so.
# usage: budgets-planted.sh ROOT
set -u
# shellcheck source=tests/tree/planted.sh
. "$(dirname "$0")/planted.sh"

# The copy: the budgets and every Markdown file that budgets.sh reads.
copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/bench" "$scratch/tree/docs"
  cp "$root/bench/budgets.json" "$scratch/tree/bench/"
  cp "$root/README.md" "$root/CONTRIBUTING.md" "$scratch/tree/"
  cp "$root"/docs/*.md "$scratch/tree/docs/"
}
# check: the check's report of the copy, its own lines only, into $report; its status in $status.
check() {
  sh "$here/budgets.sh" "$scratch/tree" >"$scratch/out" 2>&1
  status=$?
  report=$(grep -v -e '^FAIL: the guides' -e '^every budget' "$scratch/out")
}

copy
check
{ [ $status = 0 ] && [ -z "$report" ]; } || bad "the guides as they are: status $status, $report"

# The line of docs/cost.md that gives NAME, and its number.
line_of() { grep -n "\`$1\` (" "$scratch/tree/docs/cost.md" | head -n 1; }
stepMs=$(sed -n 's/^ *"stepMs": *\([0-9]*\),*$/\1/p' "$root/bench/budgets.json")
pageBytes=$(sed -n 's/^ *"pageBytes": *\([0-9]*\),*$/\1/p' "$root/bench/budgets.json")
if [ -z "$stepMs" ] || [ -z "$pageBytes" ]; then
  bad "bench/budgets.json has no stepMs or pageBytes"
fi
if [ -z "$(line_of stepMs)" ] || [ -z "$(line_of pageBytes)" ]; then
  bad "docs/cost.md gives no stepMs or pageBytes, which this check plants its faults in"
fi

# A value changed: stepMs one more, pageBytes one more with its groups of three apart.
copy
n=$(line_of stepMs | cut -d: -f1)
sed -i "${n}s/\`stepMs\` ([0-9 ]*/\`stepMs\` ($((stepMs + 1)) /" "$scratch/tree/docs/cost.md"
check
{ [ $status = 1 ] && [ "$report" = \
  "docs/cost.md:$n: \`stepMs\` gives $((stepMs + 1)), bench/budgets.json $stepMs" ]; } ||
  bad "stepMs changed in docs/cost.md: status $status, \"$report\""

copy
n=$(line_of pageBytes | cut -d: -f1)
more=$(printf '%s' "$((pageBytes + 1))" | sed -e :a -e 's/\([0-9]\)\([0-9]\{3\}\)\($\| \)/\1 \2\3/; ta')
sed -i "${n}s/\`pageBytes\` ([0-9 ]*/\`pageBytes\` ($more /" "$scratch/tree/docs/cost.md"
check
{ [ $status = 1 ] && [ "$report" = \
  "docs/cost.md:$n: \`pageBytes\` gives $((pageBytes + 1)), bench/budgets.json $pageBytes" ]; } ||
  bad "pageBytes changed in docs/cost.md as \"$more\": status $status, \"$report\""

# A budget that no guide gives.
copy
sed -i 's/^{$/{\n  "plantedMs": 7,/' "$scratch/tree/bench/budgets.json"
check
{ [ $status = 1 ] && [ "$report" = \
  "bench/budgets.json: plantedMs is given in no guide as \`plantedMs\` (VALUE)" ]; } ||
  bad "a budget that no guide gives: status $status, \"$report\""

# The one guide line of stepMs given in another form: the budget is then given nowhere.
copy
for guide in "$scratch/tree/README.md" "$scratch/tree/CONTRIBUTING.md" "$scratch/tree"/docs/*.md; do
  sed -i "s/\`stepMs\` (/\`stepMs\`, or (/" "$guide"
done
check
{ [ $status = 1 ] && [ "$report" = \
  "bench/budgets.json: stepMs is given in no guide as \`stepMs\` (VALUE)" ]; } ||
  bad "stepMs given in no guide: status $status, \"$report\""

[ $fail = 0 ] && echo "every planted disagreement of the guides and the budgets was found"
exit $fail
