#!/usr/bin/env python3
"""A batch run maps no desktop library: the executable does not link SDL2,
libchafa or glib, and /proc/PID/maps of a running batch process holds none
of them. The process is caught mid-run by giving it a pipe too small for its
output, so it blocks in a write while the maps are read. "Blocked" is a full
pipe and a sleeping process (not /proc/PID/wchan, which hardened kernels
blank out).
Usage: no_desktop_libs.py VIBE"""
import fcntl
import os
import struct
import termios
import subprocess
import sys
import time

vibe = sys.argv[1]
desktop = ("libSDL2", "libchafa", "libglib", "libX11", "libwayland", "libpulse")
fail = 0


def check(what, ok, detail=""):
    global fail
    print(("ok   - " if ok else "FAIL - ") + what + ("" if ok else ": " + detail))
    if not ok:
        fail = 1


needed = subprocess.run(["readelf", "-d", vibe], capture_output=True, text=True, check=True).stdout
needed = [line for line in needed.splitlines() if "(NEEDED)" in line]
linked = [line for line in needed if any(lib in line for lib in desktop)]
check("the executable links no desktop library", not linked, "; ".join(linked))
check("readelf listed the libraries it does link", len(needed) > 0, "no NEEDED entries")

r, w = os.pipe()
F_SETPIPE_SZ = 1031
fcntl.fcntl(w, F_SETPIPE_SZ, 4096)
proc = subprocess.Popen([vibe, "--batch=dynamics", "--vary=M2:0.1,0.2,0.3,0.4,0.5"],
                        stdout=w, stderr=subprocess.PIPE)
os.close(w)
maps, blocked = "", False
deadline = time.monotonic() + 10
while time.monotonic() < deadline:
    try:
        with open(f"/proc/{proc.pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{proc.pid}/maps") as f:
            maps = f.read()
    except OSError:
        break
    queued = struct.unpack("i", fcntl.ioctl(r, termios.FIONREAD, b"\0\0\0\0"))[0]
    if queued >= 4096 and state == "S":  # blocked writing its rows: the run is under way
        blocked = True
        break
    time.sleep(0.01)
out = b""
while chunk := os.read(r, 65536):
    out += chunk
status = proc.wait(timeout=30)
err = proc.stderr.read().decode()
check("the batch run was caught while writing", blocked, "it never blocked on the pipe")
check("the batch run ended with status 0", status == 0, f"status {status}: {err}")
lines = out.count(b"\n")
check("the batch run wrote its rows", lines == 1 + 5 * 40, f"{lines} lines")
mapped = sorted({line.split()[-1] for line in maps.splitlines()
                 if any(lib in line for lib in desktop)})
check("the running batch process maps no desktop library", blocked and not mapped, ", ".join(mapped))
sys.exit(fail)
