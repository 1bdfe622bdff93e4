#!/usr/bin/env bash
# Completes kestravin-cli command lines with the bash completion alone (no bash-completion
# package) and compares the candidates.
# Usage: completion_test.sh COMPLETION_SCRIPT KESTRAVIN_CLI
set -u
source "$(dirname "$0")/complete.bash" "$1" "$2"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
mkdir folder
touch image.bin UPPER.BIN lineup.ddf order.df2 receiver.h script.ini notes.txt
export KESTRAVIN_PORTS=/tmp/kestravin-ttyA:/tmp/kestravin-ttyB

failures=0
while IFS='|' read -r line expected; do
    [[ -z $line ]] && continue
    actual=$(candidates "$line")
    if [[ $actual != "$expected" ]]; then
        echo "FAIL: '$line'"
        echo "  expected: $expected"
        echo "  actual:   $actual"
        ((failures++))
    fi
done <<'CASES'
kestravin-cli |check chunks convert crc csv diff download edit export list ports sample save summary template upload
kestravin-cli --yes s|sample save summary
kestravin-cli diff image.bin |UPPER.BIN folder image.bin lineup.ddf order.df2
kestravin-cli diff a.bin b.bin --old-chunk |default user
kestravin-cli template |compile show
kestravin-cli convert image.bin out.df2 --to-template |folder receiver.h
kestravin-cli convert image.bin out.bin --into |UPPER.BIN folder image.bin
kestravin-cli convert image.bin out.bin --c|--chunk --cut
kestravin-cli template compile |folder receiver.h
kestravin-cli template compile receiver.h |UPPER.BIN folder image.bin lineup.ddf notes.txt order.df2 receiver.h script.ini
kestravin-cli list |UPPER.BIN folder image.bin lineup.ddf order.df2
kestravin-cli list image.bin |
kestravin-cli check |UPPER.BIN folder image.bin lineup.ddf order.df2
kestravin-cli check image.bin --c|--chunk
kestravin-cli chunks |UPPER.BIN folder image.bin
kestravin-cli export image.bin |UPPER.BIN folder image.bin lineup.ddf order.df2
kestravin-cli edit lineup.ddf |UPPER.BIN folder image.bin lineup.ddf notes.txt order.df2 receiver.h script.ini
kestravin-cli --template |folder receiver.h script.ini
kestravin-cli list image.bin --chunk |default user
kestravin-cli list image.bin --chunk=u|user
kestravin-cli list image.bin --filter r|radio
kestravin-cli csv image.bin --f|--filter
kestravin-cli list image.bin --node |all sat: tp:
kestravin-cli list image.bin --node=t|tp:
kestravin-cli list image.bin --n|--no --node
kestravin-cli export image.bin out.df2 --write default|default default,user
kestravin-cli download --port |/tmp/kestravin-ttyA /tmp/kestravin-ttyB 1 2
kestravin-cli download image.bin --|--backup --default --help --log --no --port --show-changes --template --timeout-scale --user --verify --version --yes
kestravin-cli upload --log |UPPER.BIN folder image.bin lineup.ddf notes.txt order.df2 receiver.h script.ini
kestravin-cli ports |
kestravin-cli ports --p|--probe
kestravin-cli upload --timeout-scale |
CASES
exit $((failures > 0))
