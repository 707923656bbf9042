"""A private X server for the benchmarks that open a real window."""

import os
import subprocess
import sys


def start_xvfb(who):
    """Starts Xvfb on a free display: the server's process and its DISPLAY name."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
                            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        sys.exit(f"{who}: Xvfb did not start")
    return xvfb, ":" + display
