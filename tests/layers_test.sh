#!/bin/bash
# The folders of src/ are layers in this order; a file includes only from its own folder or
# from one before it, so the core never reaches up into what builds on it.
# Usage: layers_test.sh SRC_DIR
set -u
order=(support template image database listing editing document link ui app cli)
status=0
for ((i = 0; i < ${#order[@]}; i++)); do
  for ((j = i + 1; j < ${#order[@]}; j++)); do
    found=$(grep -rnE "^#include \"${order[j]}/" "$1/${order[i]}" 2>/dev/null)
    if [ -n "$found" ]; then
      echo "${order[i]}/ includes from ${order[j]}/, a later layer:"
      echo "$found"
      status=1
    fi
  done
done
exit $status
