#!/bin/sh
# Builds the game's word list: build_words.sh OUTPUT BLOCKLIST LIST...
# Keeps only entries made of the letters a-z in lower case (this drops proper nouns,
# abbreviations, possessives and accented words), sorts them bytewise, removes
# duplicates and every blocklisted word. Works on bytes in the C locale, so any
# non-ASCII byte of a Latin-1 or UTF-8 source simply rejects its line.
set -eu

if [ "$#" -lt 3 ]; then
    echo "usage: build_words.sh OUTPUT BLOCKLIST LIST..." >&2
    exit 2
fi
output=$1
blocklist=$2
shift 2

LC_ALL=C
export LC_ALL

mkdir -p "$(dirname "$output")"
temporary="$output.tmp.$$"
trap 'rm -f "$temporary"' EXIT

# The blocklist is read first (NR == FNR); its lines are trimmed and lower-cased.
awk '
    NR == FNR {
        sub(/\r$/, "")
        gsub(/^[ \t]+|[ \t]+$/, "")
        if ($0 != "") blocked[tolower($0)] = 1
        next
    }
    {
        sub(/\r$/, "")
        if ($0 ~ /^[a-z]+$/ && !($0 in blocked)) print
    }
' "$blocklist" "$@" | sort -u > "$temporary"

if [ ! -s "$temporary" ]; then
    echo "build_words.sh: no words were left from: $*" >&2
    exit 1
fi
mv "$temporary" "$output"
trap - EXIT
