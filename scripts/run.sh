#!/usr/bin/env bash
# Builds everything (app and assets) and starts the app.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWAVELORN_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target wavelorn
exec "$root/build/release/bin/wavelorn" "$@"
