#!/usr/bin/env bash
# Builds Mokulo and starts the bar.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset release
cmake --build --preset release

if [ ! -x build/release/src/app/mokulo ]; then
    echo "The bar itself is not built yet: so far this tree holds its core rules."
    echo "Run scripts/test.sh to build and test them."
    exit 0
fi
