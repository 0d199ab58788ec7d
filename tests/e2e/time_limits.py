#!/usr/bin/env python3
"""Every test that runs a script (the end-to-end tests) has a CTest TIMEOUT,
so a hang fails in seconds instead of after CTest's default 25 minutes.
Usage: time_limits.py CTEST BUILD_DIR"""
import json
import subprocess
import sys

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                         capture_output=True, text=True).stdout
tests = json.loads(listing)["tests"]
scripts = (".sh", ".py")
missing, counted = [], 0
for t in tests:
    if not any(str(a).endswith(scripts) for a in t.get("command", [])):
        continue
    counted += 1
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    if not props.get("TIMEOUT"):
        missing.append(t["name"])
print(f"{counted} script tests, {len(missing)} without a TIMEOUT")
for name in missing:
    print("no TIMEOUT:", name)
sys.exit(1 if missing or counted == 0 else 0)
