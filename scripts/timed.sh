#!/usr/bin/env bash
# timed.sh NAME COMMAND...: runs the command and prints how long the phase NAME took, whether it passed or failed.
name=$1
shift
start=$(date +%s)
"$@"
status=$?
echo "time of $name: $(($(date +%s) - start)) s$([ $status -eq 0 ] || echo ", failed")"
exit $status
