#!/usr/bin/env bash
# The editor is registered for exactly the MIME types that Kestravin declares, and the
# shared-mime-info database takes the declarations: *.ddf and *.df2 files get those types.
# Usage: mime_test.sh MIME_XML DESKTOP_FILE
set -u
xml=$1
desktop=$2
failures=0
fail() {
    echo "FAIL: $*"
    ((failures++))
}

declared=$(grep -o '<mime-type type="[^"]*"' "$xml" | cut -d'"' -f2 | LC_ALL=C sort | tr '\n' ';')
registered=$(grep '^MimeType=' "$desktop" | cut -d= -f2 | tr ';' '\n' | sed '/^$/d' |
    LC_ALL=C sort | tr '\n' ';')
[[ -n $declared ]] || fail "no MIME type is declared"
[[ $registered == "$declared" ]] ||
    fail "the desktop file registers '$registered', the MIME file declares '$declared'"

if command -v update-mime-database >/dev/null; then
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' EXIT
    export XDG_DATA_HOME=$dir XDG_DATA_DIRS=$dir
    mkdir -p "$dir/mime/packages"
    cp "$xml" "$dir/mime/packages/kestravin.xml"
    update-mime-database "$dir/mime" >"$dir/errors" 2>&1 || fail "update-mime-database failed"
    [[ -s $dir/errors ]] && fail "update-mime-database: $(cat "$dir/errors")"
    # What a file manager sees: the name, or the magic of a *.df2 header without one.
    printf 'any' >"$dir/lineup.ddf"
    printf '\xfe\xef\x02\x00' >"$dir/order.df2"
    cp "$dir/order.df2" "$dir/nameless"
    if command -v gio >/dev/null; then
        for pair in lineup.ddf:ddf order.df2:df2 nameless:df2; do
            type=$(gio info -a standard::content-type "$dir/${pair%%:*}" | grep -o 'application/.*')
            [[ $type == "application/x-kestravin-${pair#*:}" ]] ||
                fail "${pair%%:*} is taken for '$type'"
        done
    fi
fi
exit $((failures > 0))
