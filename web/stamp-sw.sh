#!/usr/bin/env bash
# Writes a built site's service worker from web/site/sw.js with the site's
# version, a hash of the worker's own text and of every other file of the
# site, names and contents, and the list of those files to keep:
#   web/stamp-sw.sh <site dir>
set -euo pipefail
TEMPLATE=$(dirname "$(readlink -f "$0")")/site/sw.js
cd "$1"
mapfile -t files < <(find . -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort)
version=$({ sha256sum < "$TEMPLATE"; sha256sum -- "${files[@]}"; } | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "${files[@]}")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%, }|" "$TEMPLATE" > sw.js
echo "service worker: version $version, ${#files[@]} files"
