#!/usr/bin/env bash
# The manual pages and the completion know every command, option and fault kind that the
# programs' own --help names, so that neither falls behind the programs.
# Usage: manuals_cover_help_test.sh MAN_SOURCE_DIR COMPLETION KESTRAVIN_CLI KESTRAVIN_STBSIM [KESTRAVIN]
set -u
man=$1
source "$(dirname "$0")/complete.bash" "$2" "$3"
cli=$3
stbsim=$4
editor=${5:-}

failures=0
fail() {
    echo "FAIL: $*"
    ((failures++))
}

# The words of a CLI11 help section: "  word   text" lines after its heading.
section_words() {
    awk -v heading="$1" '
        $0 ~ "^" heading ":" { inside = 1; next }
        /^[^ ]/ { inside = 0 }
        inside && /^  [^ ]/ { print $1 }'
}

# The long options of a help text.
long_options() {
    grep -oE '^  (-h,)?--[a-z-]+' | sed 's/^ *-h,//; s/^ *//' | grep -vx -- '--help'
}

in_page() {  # PAGE WORD: the word set in bold in the page's source
    grep -qF -e "*$2*" -e "*$2 " "$man/$1.1.scd" || fail "$1(1) does not name $2"
}

commands=$("$cli" --help | section_words Subcommands)
[[ -n $commands ]] || fail "kestravin-cli --help names no command"
for option in $("$cli" --help | long_options); do
    in_page kestravin-cli "$option"
done
for command in $commands; do
    in_page kestravin-cli "$command"
    [[ " $(candidates "kestravin-cli ") " == *" $command "* ]] ||
        fail "the completion does not offer the command $command"
    for option in $("$cli" "$command" --help | long_options); do
        in_page kestravin-cli "$option"
        [[ " $(candidates "kestravin-cli $command -") " == *" $option "* ]] ||
            fail "the completion does not offer $option after $command"
    done
    for sub in $("$cli" "$command" --help | section_words Subcommands); do
        in_page kestravin-cli "$command $sub"
    done
done

faults=$("$stbsim" --help | awk '/^Faults/ { inside = 1; next } inside && /^  [a-z]/ { print $1 }')
[[ -n $faults ]] || fail "kestravin-stbsim --help names no fault"
for fault in $faults; do
    in_page kestravin-stbsim "$fault"
done
for option in $("$stbsim" --help | long_options); do
    in_page kestravin-stbsim "$option"
done

if [[ -n $editor ]]; then
    for option in $(env -u DISPLAY -u WAYLAND_DISPLAY "$editor" --help | grep -oE -- '--[a-z-]+'); do
        in_page kestravin "$option"
    done
fi
exit $((failures > 0))
