#!/bin/sh
# Times the phases of `make test`: each phase runs through this script,
# which appends "NAME SECONDS STATUS" to a file; --table prints them. A
# failed phase prints the table at once, since make stops there.
set -u
case "${1:-}" in
-h | --help)
  echo "usage: tools/scripts/phase.sh FILE NAME COMMAND [ARGUMENT...]"
  echo "       tools/scripts/phase.sh --table FILE"
  echo
  echo "Runs COMMAND as the phase NAME and appends its wall seconds and exit"
  echo "status to FILE; --table prints FILE's phases with their seconds and total."
  exit 0
  ;;
--table)
  [ -f "$2" ] || exit 0
  # A line marked "alongside" ran beside the phases above it: its seconds
  # are shown, and are not added to the total.
  awk '{ note = ($3 == 0 ? "" : "   FAILED (status " $3 ")")
         if ($4 == "alongside") { note = "   (beside the phases above; not in the total)" note }
         else total += $2
         printf "  %-22s %6d s%s\n", $1, $2, note }
       END { printf "  %-22s %6d s\n", "total", total }' "$2" |
    { echo "make test, wall time per phase:"; cat; }
  exit 0
  ;;
esac
file=$1
name=$2
shift 2
start=$(date +%s)
echo "== $name: $*"
"$@"
status=$?
echo "$name $(($(date +%s) - start)) $status" >>"$file"
if [ "$status" -ne 0 ]; then
  "$0" --table "$file"
fi
exit "$status"
