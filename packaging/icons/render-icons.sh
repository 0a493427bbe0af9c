#!/usr/bin/env bash
# Renders the PNG icons from mokulo.svg, and the window icon's sizes as the
# program keeps them (raw premultiplied pixels, src/ui/icons). All are kept in
# the repository, so the build needs no SVG renderer and no PNG decoder; run
# this after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-deps.sh icons  # rsvg-convert, python3
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" mokulo.svg --output "mokulo-$size.png"
done
for size in 32 48 64 128; do
    ./png-to-argb.py "mokulo-$size.png" "../../src/ui/icons/mokulo-$size.argb"
done
