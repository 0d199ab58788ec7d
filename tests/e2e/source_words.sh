#!/bin/bash
# The sources speak as this program's own: no comment or text refers to the
# document it was written from by its numbered parts. And the numerical
# library holds no problem state: the problem's matrices and data
# (aa, bb, cc, dyn_system) belong to the problem model, numeric takes them
# as arguments.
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
[ -d src/numeric ] || exit 2
hits=$(grep -rnw 'aa\|bb\|cc\|dyn_system' src/numeric)
if [ -n "$hits" ]; then
  echo "src/numeric names the problem's globals:"
  echo "$hits"
  exit 1
fi
echo "ok   - src/numeric names none of the problem's globals"
