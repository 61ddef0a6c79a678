#!/usr/bin/env bash
# include_probe.sh allowed|refused HEADER COMPILER [FLAGS...] : compiles one line that includes
# HEADER with a library's own include flags and checks that the layers allow it or refuse it.
set -uo pipefail
expect=$1 header=$2
shift 2
probe=$(mktemp --suffix=.cpp)
trap 'rm -f "$probe"' EXIT
printf '#include "%s"\n' "$header" >"$probe"
output=$("$@" -std=c++20 -fsyntax-only "$probe" 2>&1)
status=$?
case $expect in
  allowed)
    [ $status -eq 0 ] && exit 0
    echo "expected $header to be includable here, but:"; echo "$output"; exit 1 ;;
  refused)
    if [ $status -ne 0 ] && grep -q "$header: No such file or directory" <<<"$output"; then exit 0; fi
    echo "expected $header to be out of reach here, but the compiler said (status $status):"; echo "$output"; exit 1 ;;
esac
echo "usage: include_probe.sh allowed|refused HEADER COMPILER [FLAGS...]"; exit 2
