#!/usr/bin/env bash
# run.js under node, or skipped (exit 77) where there is no node.
command -v node > /dev/null 2>&1 || { echo "skipped - node is not installed (make web installs it)"; exit 77; }
exec node "$(dirname "$0")/run.js" "$@"
