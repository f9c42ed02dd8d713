#!/bin/sh
# Compiles the small Java host and runs it against the JNI library in a real JVM.
# Usage: run_host_check.sh <javac> <java> <java sources> <work dir> <jni library> <probe library> [asan runtime]
# It runs twice: with the host's plug-in class and without it.
set -eu
javac=$1 java=$2 sources=$3 work=$4 jnilib=$5 probe=$6 asan=${7:-}
rm -rf "$work"
mkdir -p "$work/classes" "$work/data"
find "$sources" -name '*.java' > "$work/sources.txt"
"$javac" -d "$work/classes" @"$work/sources.txt"
cp -r "$work/classes" "$work/classes-no-plug-in"
rm -r "$work/classes-no-plug-in/com"
if [ -n "$asan" ]; then
  # A JVM loading sanitized code needs the runtime first; its own allocations are not ours to judge.
  export LD_PRELOAD="$asan"
  export ASAN_OPTIONS=detect_leaks=0
fi
mkdir -p "$work/data-no-plug-in"
"$java" -Xcheck:jni -cp "$work/classes" org.appshell.cpp.HostCheck "$jnilib" "$probe" "$work/data"
exec "$java" -Xcheck:jni -cp "$work/classes-no-plug-in" org.appshell.cpp.HostCheck "$jnilib" "$probe" \
  "$work/data-no-plug-in" no-plug-in
