#!/usr/bin/env bash
# Builds everything and runs every test, on a fresh Debian 12 machine too.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
# Every shell script of ours, with the files it sources; a finding fails.
find . -path ./build -prune -o -name '*.sh' -print0 |
    xargs -0 shellcheck -x -P SCRIPTDIR .ci/run
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
tests/package/package_test.sh
# The core again, cross-built for Windows and run under Wine.
tests/windows/core_under_wine.sh

# Every test again under AddressSanitizer and UBSan (clang), with a short run
# of each fuzz target over its seeds.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
