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
lacks() { ! has "$@"; }
# A snapshot PNG of the 640 x 480 framebuffer (a text screen is 640 x 400).
framebuffer() { od -An -tx1 -j16 -N8 "$1" | grep -q '00 00 02 80 00 00 01 e0'; }
# Runs the program in dir: snapshots dir/S-*, tones in dir/tones, output in
# dir/out.txt and dir/err.txt.
run() {  # dir, script text, args...
  local dir=$1 keys=$2
  shift 2
  mkdir -p "$dir"
  printf '%s\n' "$keys" > "$dir/keys"
  (cd "$dir" && "$vibe" --backend=headless --data="$data" --keys=keys --snap=S \
    --sound-log=tones "$@" > out.txt 2> err.txt)
}
# A session that quit normally, said nothing on standard error and left no
# counted blocks behind.
ended_well() {  # dir, status
  test "$2" -eq 0 && test ! -s "$1/err.txt" && ! grep -q kz_alocnt "$1/out.txt"
}
# A test that cannot run says so: exit 77 is ctest's "skipped", never "passed".
# A failure seen before stays a failure.
skip() {
  echo "skipped - $*"
  exit $(( fail ? 1 : 77 ))
}
needs() {  # tool...: skipped unless every tool is on PATH
  local tool
  for tool; do command -v "$tool" > /dev/null 2>&1 || skip "$tool is not installed (make deps installs it)"; done
}
# The Python the build found (ctest hands it in), so the tests never meet
# another interpreter from PATH that lacks what they import.
python=${PYTHON:-python3}
# poll SECONDS command...: true as soon as the command succeeds, false when
# the time is up. The way every script waits for a screen it expects.
poll() {
  local deadline=$(( ${EPOCHREALTIME/./} + $1 * 1000000 ))
  shift
  until "$@"; do
    (( ${EPOCHREALTIME/./} < deadline )) || return 1
    sleep 0.05
  done
}
