#!/usr/bin/env python3
"""rv318 compile as a whole process against xmllint --noout over the same three project files.

Writes the largest project (bench_compile --write-project), then runs the two commands in turn
RUNS times and prints the median CPU time (user + system, from the kernel's accounting of each
finished child) and wall time of each, and the ratios of the medians.

    bench/cli_vs_xmllint.py BUILD_DIR [RUNS]      (RUNS defaults to 21)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv):
    """CPU and wall seconds of one run of argv; its output is discarded, a failure stops all."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{argv[0]} exited with {proc.returncode}")
    return usage.ru_utime + usage.ru_stime, wall


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 21
    with tempfile.TemporaryDirectory() as tmp:
        project = os.path.join(tmp, "project")
        subprocess.run([os.path.join(build, "bin", "bench_compile"), f"--write-project={project}"], check=True)
        files = [os.path.join(project, n) for n in ("ParGen.xml", "BACnet_Master_Access.xml", "DMX_Default_Values.xml")]
        a_cmd = [os.path.join(build, "bin", "rv318"), "compile", project]
        b_cmd = ["xmllint", "--noout", *files]
        run(a_cmd), run(b_cmd)  # warm-up
        a, b = [], []
        for _ in range(runs):
            a.append(run(a_cmd))
            b.append(run(b_cmd))
    for name, r in (("rv318 compile", a), ("xmllint --noout", b)):
        print(f"{name:16} CPU median {statistics.median(x[0] for x in r) * 1e3:7.2f} ms   "
              f"wall median {statistics.median(x[1] for x in r) * 1e3:7.2f} ms   ({runs} runs)")
    cpu_b = statistics.median(x[0] for x in b)
    if cpu_b > 0:
        print(f"ratio            CPU {statistics.median(x[0] for x in a) / cpu_b:.2f}x   "
              f"wall {statistics.median(x[1] for x in a) / statistics.median(x[1] for x in b):.2f}x")


if __name__ == "__main__":
    main()
