#!/usr/bin/env bash
# The fresh-machine check: a minimal Debian root that has nothing but apt and dpkg, a clone of the committed
# branch (default main), `make` installed by hand, then `make test` inside. What `make test` needs beyond that
# it must install itself; this is how a missing install step shows before a new machine finds it.
#   tools/test_fresh.sh [BRANCH [TARGET...]]   (as root; run by `make test-fresh`; targets default: test)
# The pristine root is made once with debootstrap and kept in $VIBE_FRESH_CACHE (default
# /var/cache/vibe-fresh); every run works in a new copy of it, so runs never see each other's packages.
set -euo pipefail

branch=${1:-main}
shift || true
targets=${*:-test}
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cache=${VIBE_FRESH_CACHE:-/var/cache/vibe-fresh}
base=$cache/bookworm-minbase
run=$cache/run
log=$cache/last-run.log

if [ "$(id -u)" -ne 0 ]; then
  echo "test-fresh: needs root (debootstrap and chroot)" >&2
  exit 2
fi
git -C "$repo" rev-parse --verify -q "$branch" >/dev/null || { echo "test-fresh: no branch $branch" >&2; exit 2; }

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

# The archive the host's own apt uses (Debian's, the one registry this machine reaches).
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
mirror=${mirror:-http://deb.debian.org/debian}

mkdir -p "$cache"
if [ ! -f "$base/.vibe-complete" ]; then
  rm -rf "$base"
  echo "test-fresh: debootstrap --variant=minbase bookworm ($mirror)"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 \
    || { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
  # The same archive set-up a new machine of this workplace has, nothing else.
  rm -f "$base/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/"
  for f in /etc/apt/apt.conf.d/99*; do [ -f "$f" ] && cp "$f" "$base/etc/apt/apt.conf.d/"; done
  touch "$base/.vibe-complete"
fi

unmount_all() {
  mountpoint -q "$run" && umount -R "$run" || true
}
trap unmount_all EXIT
unmount_all
rm -rf "$run"
cp -a "$base" "$run"
cp /etc/resolv.conf "$run/etc/resolv.conf"
# The network's own certificate authority, as every machine here trusts it (the
# registries are reached through it): the local certificates, which the
# ca-certificates package folds into the bundle when make deps installs it, the
# bundle until then, and npm's setting that points at it.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$run/usr/local/share/ca-certificates" "$run/etc/ssl/certs"
  cp -a /usr/local/share/ca-certificates/. "$run/usr/local/share/ca-certificates/"
  [ -f /etc/ssl/certs/ca-certificates.crt ] && cp /etc/ssl/certs/ca-certificates.crt "$run/etc/ssl/certs/"
fi
for f in /etc/npmrc /usr/etc/npmrc; do
  [ -f "$f" ] && mkdir -p "$run$(dirname "$f")" && cp "$f" "$run$f"
done
git clone -q --no-hardlinks --branch "$branch" "file://$repo" "$run/root/vibe"
echo "test-fresh: cloned $branch at $(git -C "$run/root/vibe" log -1 --format='%h %s')"

# The root is a mount point of its own, as a machine's root is (a private mount
# namespace, which the random-session tests make, needs one to change its
# propagation). rslave: unmounting the binds afterwards must not reach back
# into the host's /dev and /sys.
mount --bind "$run" "$run" && mount --make-private "$run"
mount --rbind /dev "$run/dev" && mount --make-rslave "$run/dev"
mount -t proc proc "$run/proc"
mount --rbind /sys "$run/sys" && mount --make-rslave "$run/sys"

# A clean environment but for where the machine's certificates are.
cert_env=()
for v in SSL_CERT_FILE SSL_CERT_DIR NODE_EXTRA_CA_CERTS; do
  [ -n "${!v:-}" ] && cert_env+=("$v=${!v}")
done
in_root() {
  chroot "$run" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb "${cert_env[@]}" "$@"
}
in_root dpkg-query -W -f='${Package}\n' | sort >"$cache/packages-before.txt"

status=0
in_root /bin/bash -c 'set -e
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq make >/dev/null
  echo "test-fresh: make is $(make --version | head -1)"
  cd /root/vibe && make '"$targets" >"$log" 2>&1 || status=$?

in_root dpkg-query -W -f='${Package}\n' | sort >"$cache/packages-after.txt"
added=$(comm -13 "$cache/packages-before.txt" "$cache/packages-after.txt")
echo "test-fresh: the root had $(wc -l <"$cache/packages-before.txt") packages; the run installed $(echo "$added" | grep -c .)"
echo "test-fresh: installed by make deps (beyond make and what it pulls): $(grep -o '^installing:.*' "$log" | head -1)"
echo "test-fresh: ctest says:"
grep -E 'tests passed|tests failed out of|\(Skipped\)|\(Failed\)|\*\*\*Failed|Not Run|^[0-9]+ passed, [0-9]+ failed' "$log" | sed 's/^/  /' || true
echo "test-fresh: the whole log is $log"
if [ "$status" -ne 0 ]; then
  echo "test-fresh: make $targets FAILED (status $status); its last lines:"
  tail -30 "$log" | sed 's/^/  /'
  exit 1
fi
echo "test-fresh: make $targets passed on a minimal root"
