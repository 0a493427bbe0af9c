#!/usr/bin/env bash
# Renders the PNG icons from mokulo.svg. The PNGs are kept in the repository,
# so the build needs no SVG renderer; run this after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-deps.sh icons  # rsvg-convert
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" mokulo.svg --output "mokulo-$size.png"
done
