#!/bin/sh
# Runs a test program in a private mount namespace whose mount table is a writable copy of a fixture,
# so that the module reads a known table (and the test can change it) without mounting anything.
# Usage: run-in-namespace.sh FIXTURE PROGRAM [ARGS...]
set -eu
fixture=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$fixture" "$dir/mountinfo"
PELK_TEST_MOUNTINFO="$dir/mountinfo"
export PELK_TEST_MOUNTINFO
# Only /proc is made private: making the whole tree private fails where "/" is no mount point (a chroot).
unshare --mount --propagation unchanged sh -c 'mount --make-rprivate /proc && mount --bind "$PELK_TEST_MOUNTINFO" /proc/$$/mountinfo && exec "$@"' sh "$@"
