#!/usr/bin/env bash
# Usage: repeat.sh PENNOW REPO. Renders the letter moment twice and compares the pictures.
set -euo pipefail
exe=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PENNOW=$exe
for run in a b; do
  "$repo/scripts/screenshots" --only letter --out "$work/$run" >/dev/null
done
for lang in en ja; do
  for run in a b; do
    f="$work/$run/letter-$lang.png"
    [[ -s "$f" ]] || { echo "no picture $f" >&2; exit 1; }
    # A PNG of 640 x 960 (the default size): the signature, then the header's width and height.
    [[ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || { echo "$f is no PNG" >&2; exit 1; }
    [[ "$(od -An -tx1 -j16 -N8 "$f" | tr -d ' \n')" == 00000280000003c0 ]] || { echo "$f is not 640 x 960" >&2; exit 1; }
  done
  cmp "$work/a/letter-$lang.png" "$work/b/letter-$lang.png" || { echo "letter-$lang differs between runs" >&2; exit 1; }
done
cmp -s "$work/a/letter-en.png" "$work/a/letter-ja.png" && { echo "the two languages gave the same picture" >&2; exit 1; }
if "$repo/scripts/screenshots" --frames 3 >/dev/null 2>&1; then
  echo "an unknown option was accepted" >&2
  exit 1
fi
echo ok
