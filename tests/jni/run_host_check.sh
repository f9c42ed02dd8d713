#!/bin/sh
# Compiles the small Java host and runs it against the JNI library in a real JVM.
# Usage: run_host_check.sh <javac> <java> <java sources> <work dir> <jni library> <probe library> [asan runtime]
set -eu
javac=$1 java=$2 sources=$3 work=$4 jnilib=$5 probe=$6 asan=${7:-}
rm -rf "$work"
mkdir -p "$work/classes" "$work/data"
find "$sources" -name '*.java' > "$work/sources.txt"
"$javac" -d "$work/classes" @"$work/sources.txt"
if [ -n "$asan" ]; then
  # A JVM loading sanitized code needs the runtime first; its own allocations are not ours to judge.
  export LD_PRELOAD="$asan"
  export ASAN_OPTIONS=detect_leaks=0
fi
exec "$java" -Xcheck:jni -cp "$work/classes" org.appshell.cpp.HostCheck "$jnilib" "$probe" "$work/data"
