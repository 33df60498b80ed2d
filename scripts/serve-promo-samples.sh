#!/usr/bin/env bash
# Serves the sample promotion data (the app list, the sticker document, the footer, icons) on
# 127.0.0.1 only, so the home and cross-promotion screens can be seen filled. Start the app with
# WAVELORN_DATA_SERVER=http://127.0.0.1:<port> (the port is the first argument, 8765 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8765}
case "$port" in
  ''|*[!0-9]*) echo "usage: $0 [port]" >&2; exit 2 ;;
esac

"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWAVELORN_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target promo_samples
samples="$root/build/release/promo-samples"

# The documents name their pictures by full address, written for port 8765.
if [ "$port" != 8765 ]; then
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  cp -R "$samples/." "$copy/"
  sed -i "s|http://127.0.0.1:8765/|http://127.0.0.1:$port/|g" "$copy"/pictaro/*.xml
  samples="$copy"
fi

echo "Serving the promotion samples at http://127.0.0.1:$port (Ctrl-C stops)."
echo "Start the app with: WAVELORN_DATA_SERVER=http://127.0.0.1:$port ./scripts/run.sh"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$samples"
