#!/usr/bin/env bash
# Fails when a build log holds a warning, and lists them: our own code builds warning-free, and so does JUCE's but
# for the one warning about it that is no fault (cmake/JuceWarnings.cmake), so any warning is a new one to mend.
#   check-build-log.sh LOG...
set -euo pipefail
status=0
for log in "$@"; do
    if [ ! -f "$log" ]; then
        echo "== $log: no such build log ==" >&2
        status=1
        continue
    fi
    count="$(grep -c 'warning:' "$log" || true)"
    if [ "$count" != 0 ]; then
        echo "== $log: $count warning(s) ==" >&2
        grep 'warning:' "$log" | sort | uniq -c | sort -rn | head -n 40 >&2
        status=1
    fi
done
exit "$status"
