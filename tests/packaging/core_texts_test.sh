#!/usr/bin/env bash
# Every whole text the core hands to the prompter, to a form refusal or to the undo history
# is listed in the core's text table, so the editor can show it translated.
# Usage: core_texts_test.sh TABLE CORE_DIR...
set -u
table=$1
shift
# The table with the pieces of each long text joined, as the compiler joins them.
joined=$(tr '\n' ' ' <"$table" | sed -E 's/"[[:space:]]+"//g')
failures=0
while IFS= read -r text; do
    grep -qF -- "$text" <<<"$joined" || {
        echo "FAIL: not in $(basename "$table"): $text"
        ((failures++))
    }
done < <(grep -rhoE --include='*.cpp' --include='*.hpp' \
    -e '(ShowMessage|ShowFailure|AskYesNo|AskYesNoCancel|ChooseChunks|Refuse|FailWithMessage)\("([^"\\]|\\.)*"[[:space:]]*[,)]' \
    -e 'FormMessage\{"([^"\\]|\\.)*"[[:space:]]*[,}]' \
    -e 'StepScope step\([a-z_]+, "([^"\\]|\\.)*"[[:space:]]*[,)]' "$@" |
    grep -oE '"([^"\\]|\\.)*"' | LC_ALL=C sort -u)
exit $((failures > 0))
