# Shared set-up of the end-to-end scripts: `source` it with the program and
# the data directory as $1 and $2. It leaves the caller in a fresh work
# directory (removed at exit) with `check` counting failures in $fail;
# $e2e_dir is the directory of the scripts.
e2e_dir=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
vibe=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C.UTF-8
fail=0
check() {  # description, condition...
  local what=$1
  shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fail=1; fi
}
has() { grep -qF -- "$2" "$1"; }
