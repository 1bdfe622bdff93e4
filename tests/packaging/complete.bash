# Sourced by the tests: loads the kestravin-cli completion and completes whole lines with it.
# Usage: source complete.bash COMPLETION_SCRIPT KESTRAVIN_CLI
source "$1"
kestravin_cli=$2

# The sorted candidates for the line, the cursor at its end, on one line.
candidates() {
    COMP_LINE=$1
    COMP_POINT=${#1}
    COMPREPLY=()
    _kestravin_cli "$kestravin_cli" kestravin-cli "" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'
}
