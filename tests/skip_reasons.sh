#!/usr/bin/env bash
# Prints, after a ctest run, why each skipped test was skipped: ctest itself
# only lists them. Reads the run's log in Testing/Temporary: a
# GoogleTest skip gives the message after its "Skipped" line, a script that
# exits with its skip code prints "[  SKIPPED ] reason" first. ctest runs it
# before it renames the log of the run from LastTest.log.tmp.
folder=${1:?the folder of the ctest log}
log=$folder/LastTest.log.tmp
[ -r "$log" ] || log=$folder/LastTest.log
[ -r "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Testing: / {
    name = $0
    sub(/^[0-9]+\/[0-9]+ Testing: /, "", name)
    sub(/  # GetParam\(\) = .*$/, "", name)
    output = 0
    next
  }
  /^Output:$/ { output = 1; first = 1; reason = ""; message = 0; skipped = 0; next }
  /^<end of output>$/ {
    if (output && skipped) {
      if (!shown) print "\nWhy tests were skipped:"
      shown = 1
      print "  " name ": " (reason == "" ? "no reason given" : reason)
    }
    output = 0
    next
  }
  output {
    if (first) { first = 0; next }  # the rule under "Output:"
    if (skipped) next
    if ($0 ~ /: Skipped$/) { message = 1; next }
    if ($0 ~ /^\[  SKIPPED \]/) {
      skipped = 1
      if (reason == "" && !message) { reason = $0; sub(/^\[  SKIPPED \] */, "", reason) }
      next
    }
    if (message && $0 != "") reason = reason (reason == "" ? "" : " ") $0
  }
' "$log"
