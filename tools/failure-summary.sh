#!/usr/bin/env bash
# Reads the log of a failed CI run (`make test`, then the release checks) and
# ends it with what failed: the suite (the last "== " heading of
# tools/test-all.sh, the scripts it runs and tools/check-release.sh),
# every test CTest lists as failed, every build step Ninja reports as failed,
# and for a fuzz failure the failing input in hex.
#
#   tools/failure-summary.sh LOG
set -uo pipefail
log=$1

suite=$(sed -n 's/^== //p' "$log" | tail -n 1)
tests=$(awk '/^The following tests FAILED:/ { on = 1; next }
             on && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); print; next }
             { on = 0 }' "$log")
steps=$(sed -n 's/^FAILED: //p' "$log")
fuzz=$(awk '/^fuzz_[a-z]+ failed on / { on = 1 } on { print } /^repeat it with:/ { on = 0 }' "$log")

echo
echo "==== CI failed"
echo "suite: ${suite:-installing the dependencies (tools/install-deps.sh), before any suite}"
[ -n "$steps" ] && printf 'build step failed: %s\n' $steps
[ -n "$tests" ] && printf 'test failed: %s\n' "$tests" | sed '2,$s/^/test failed: /'
[ -n "$fuzz" ] && printf '%s\n' "$fuzz"
if [ -z "$steps$tests$fuzz" ]; then
    echo "no failed test or build step is named in the log; its last lines:"
    tail -n 20 "$log"
fi
exit 0
