#!/usr/bin/env bash
# Every translation is complete and up to date: lupdate, run over the editor's sources into a
# copy of each .ts, finds no message without a finished translation and none that the sources
# no longer have.
# Usage: translations_test.sh LUPDATE INCLUDE_DIR TS... -- LUPDATE_OPTION... -- SOURCE...
set -u
lupdate=$1
include=$2
shift 2
ts_files=()
while [[ $1 != -- ]]; do
    ts_files+=("$1")
    shift
done
shift
options=()
while [[ $1 != -- ]]; do
    options+=("$1")
    shift
done
shift

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
for ts in "${ts_files[@]}"; do
    copy=$dir/$(basename "$ts")
    cp "$ts" "$copy"
    if ! "$lupdate" -silent -I "$include" "${options[@]}" "$@" -ts "$copy" >"$dir/log" 2>&1; then
        echo "FAIL: lupdate failed on $(basename "$ts"):"
        cat "$dir/log"
        ((failures++))
        continue
    fi
    # The source of each message whose translation is unfinished, vanished or obsolete.
    open=$(awk '/<source>/ { source = $0 }
                /<translation type="(unfinished|vanished|obsolete)"/ { print source }' "$copy")
    if [[ -n $open ]]; then
        echo "FAIL: $(basename "$ts") needs the target update_translations and a translator:"
        echo "$open"
        ((failures++))
    fi
done
exit $((failures > 0))
