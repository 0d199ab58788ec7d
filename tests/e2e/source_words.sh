#!/bin/bash
# The sources speak as this program's own: no comment or text refers to the
# document it was written from by its numbered parts.
# Usage: source_words.sh SOURCE_DIR
cd "$1" || exit 2
pattern='\bParts? [0-9]+\.[0-9]+|\bthe Parts?\b|\bspec(ification)?s?\b'
hits=$(grep -rnE "$pattern" src tests bench data README.md CMakeLists.txt \
         --exclude=source_words.sh --exclude-dir=node_modules 2>/dev/null)
if [ -n "$hits" ]; then
  echo "$hits"
  exit 1
fi
echo "ok   - no references to numbered parts"
