#!/usr/bin/env bash
# zlib and libpng for WebAssembly, from Debian's source packages (and fmt's
# headers from the system): emscripten's
# own ports download from the internet at build time. The sources come
# through a private apt list, so the system's apt set-up stays as it is.
#   build_deps.sh OUT_DIR      installs into OUT_DIR/{include,lib}
set -euo pipefail
out=$(realpath -m "$1")
# fmt's headers (Debian's libfmt-dev, header-only use): the shortest form of
# a number for the batch output, which emscripten's libc++ cannot write.
mkdir -p "$out/include"
[ -d /usr/include/fmt ] && rm -rf "$out/include/fmt" && cp -r /usr/include/fmt "$out/include/fmt"
[ -f "$out/lib/libpng.a" ] && [ -f "$out/lib/libz.a" ] && exit 0
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
work="$out/src"
mkdir -p "$work/lists/partial" "$work/parts" "$out/include" "$out/lib"
# The deb-src line mirrors the first deb source the system has.
uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
uri=${uri:-http://deb.debian.org/debian}
echo "deb-src $uri bookworm main" > "$work/parts/src.list"
apt_opts=(-o Dir::Etc::SourceParts="$work/parts" -o Dir::Etc::SourceList=/dev/null
          -o Dir::State::Lists="$work/lists" -o APT::Get::Only-Source=true)
apt-get "${apt_opts[@]}" update -qq
cd "$work"
[ -d zlib-src ] || { apt-get "${apt_opts[@]}" source -qq --download-only zlib libpng1.6 &&
  dpkg-source -x --no-check zlib_*.dsc zlib-src >/dev/null &&
  dpkg-source -x --no-check libpng1.6_*.dsc png-src >/dev/null; }

# zlib: the library sources only.
cd "$work/zlib-src"
objs=()
for f in adler32 crc32 deflate infback inffast inflate inftrees trees zutil compress uncompr \
         gzclose gzlib gzread gzwrite; do
  emcc -O2 -DHAVE_UNISTD_H -c "$f.c" -o "$f.o"
  objs+=("$f.o")
done
emar rcs "$out/lib/libz.a" "${objs[@]}"
cp zlib.h zconf.h "$out/include/"

# libpng: its prebuilt configuration header, no assembler.
cd "$work/png-src"
cp scripts/pnglibconf.h.prebuilt pnglibconf.h
objs=()
for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset \
         pngtrans pngwio pngwrite pngwtran pngwutil; do
  emcc -O2 -DPNG_ARM_NEON_OPT=0 -I"$out/include" -c "$f.c" -o "$f.o"
  objs+=("$f.o")
done
emar rcs "$out/lib/libpng.a" "${objs[@]}"
cp png.h pngconf.h pnglibconf.h "$out/include/"
echo "zlib and libpng for WebAssembly in $out"
