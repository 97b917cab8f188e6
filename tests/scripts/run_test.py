#!/usr/bin/env python3
"""The run script's demo, with stand-ins for the program and the demo device
(TARVEX_RUN_PREBUILT skips the build): the program is started with --demo,
a second demo is refused naming the first while the first's device log stays
whole, Ctrl-C ends the demo with 130, also when the script was started with
SIGINT ignored, the program is given the port of the device just started and
never one the last demo's log names, and a device that cannot start ends the
script with a clear message.

  run_test.py [ROOT]   (ROOT: the checkout, default two folders up)
"""

import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
RUN = os.path.join(ROOT, "scripts", "run")

# Generous: a crowded machine. Every wait ends as soon as its condition holds.
BOUND = 20.0

# The program: notes its arguments, and ends 0 on SIGINT or SIGTERM as the
# real one does (it catches both, also when started with them ignored).
PROGRAM = r'''#!/usr/bin/env python3
import os, signal, sys, time
log = os.path.join(os.path.dirname(os.path.abspath(__file__)), "program.log")
def note(text):
    with open(log, "a") as f:
        f.write("%d %s\n" % (os.getpid(), text))
def stop(*_):
    # Ctrl-C reaches it, and the script's own stop follows with SIGTERM: the
    # second signal must not note a second stop or break the first one's exit.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    note("stopped")
    os._exit(0)
signal.signal(signal.SIGINT, stop)
signal.signal(signal.SIGTERM, stop)
note("port " + os.environ.get("TARVEX_DEVICE_PORT", ""))
note("started " + " ".join(sys.argv[1:]))
while True:
    time.sleep(0.05)
'''

# The demo device: names its port, then logs one numbered line after another
# until stopped, as an exchange log grows. TEST_DEVICE_START=fail ends it at
# once as a device that cannot load its memory, =partial after half its port
# line.
DEVICE = r'''#!/usr/bin/env python3
import os, signal, sys, time
pids = os.path.join(os.path.dirname(os.path.abspath(__file__)), "device.pids")
with open(pids, "a") as f:
    f.write("%d\n" % os.getpid())
start = os.environ.get("TEST_DEVICE_START", "")
if start == "fail":
    sys.stderr.write("fake_device: demo-device.state: not a state file\n")
    sys.exit(1)
if start == "partial":
    sys.stdout.write("listening on 127.0.0.1:42")
    sys.exit(1)
def stop(*_):
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    # Past sys.stdout: the signal may land while the loop below is inside
    # its write or flush, and the buffered stream refuses a reentrant call.
    # A line the loop has not flushed yet is lost whole, never cut.
    os.write(1, b"stopped\n")
    os._exit(0)
signal.signal(signal.SIGTERM, stop)
signal.signal(signal.SIGINT, stop)
print("listening on 127.0.0.1:4242", flush=True)
n = 0
while True:
    n += 1
    # One write per line: print() writes the line and its end apart, and a
    # stop between the two would join "stopped" onto an unfinished line.
    sys.stdout.write("line %d\n" % n)
    sys.stdout.flush()
    time.sleep(0.01)
'''


def wait_for(condition, what):
    end = time.monotonic() + BOUND
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.02)
    raise AssertionError("waited %.0f s for %s" % (BOUND, what))


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


class RunScriptTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvex-run-test-")
        for name, text in (("tarvex", PROGRAM), ("fake_device", DEVICE)):
            path = os.path.join(self.dir, name)
            # The stand-ins run on this test's own interpreter: a version
            # manager's shim in front of python3 costs seconds a start on a
            # crowded machine, and each test starts several.
            with open(path, "w") as f:
                f.write(text.replace("#!/usr/bin/env python3", "#!" + sys.executable, 1))
            os.chmod(path, 0o755)
        self.env = dict(os.environ, TARVEX_RUN_PREBUILT=self.dir, QT_QPA_PLATFORM="offscreen")
        self.runs = []

    def tearDown(self):
        for p in self.runs:
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
                try:
                    p.wait(timeout=BOUND)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
                    p.wait()
            for pipe in (p.stdout, p.stderr):
                if pipe:
                    pipe.close()
        # The demo device runs in a session of its own; it stops with its
        # script, but never outlives the test.
        for pid in read(self.path("device.pids")).split():
            try:
                os.kill(int(pid), signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def start(self, sigint_ignored=False):
        # A session of its own, so that a signal to its group is a terminal's
        # Ctrl-C: the script and the program get it, the device does not.
        def ignore():
            signal.signal(signal.SIGINT, signal.SIG_IGN)
        p = subprocess.Popen([RUN], env=self.env, cwd=ROOT, start_new_session=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                             preexec_fn=ignore if sigint_ignored else None)
        self.runs.append(p)
        return p

    def programs_started(self):
        return re.findall(r"^(\d+) started (.*)$", read(self.path("program.log")).decode(),
                          re.MULTILINE)

    def program_ports(self):
        return re.findall(r"^\d+ port (.*)$", read(self.path("program.log")).decode(), re.MULTILINE)

    def start_demo(self, sigint_ignored=False):
        started = len(self.programs_started())
        p = self.start(sigint_ignored)
        wait_for(lambda: len(self.programs_started()) > started or p.poll() is not None,
                 "the program to start")
        self.assertIsNone(p.poll(), p.stderr.read() if p.poll() is not None else "")
        return p

    def log_lines(self):
        return read(self.path("demo-device.log")).split(b"\n")

    def test_the_demo_runs_the_program_in_demo_mode(self):
        self.start_demo()
        self.assertEqual([args for _, args in self.programs_started()], ["--demo"])

    def test_a_second_demo_is_refused_naming_the_first_and_its_files_stay_whole(self):
        first = self.start_demo()
        wait_for(lambda: len(self.log_lines()) > 20, "the device to log")
        second = self.start()
        try:
            _, err = second.communicate(timeout=BOUND)
        except subprocess.TimeoutExpired:
            self.fail("the second demo did not end by itself")
        self.assertNotEqual(second.returncode, 0)
        self.assertIn("another demo is running", err)
        self.assertIn("pid %d" % first.pid, err)
        self.assertEqual(len(self.programs_started()), 1, "one program only")
        self.assertIsNone(first.poll(), "the first demo runs on")
        # The first device's log goes on from where it was, every line whole
        # and in order: nothing truncated it or wrote into it.
        seen = len(self.log_lines())
        wait_for(lambda: len(self.log_lines()) > seen + 10, "the device to log on")
        log = read(self.path("demo-device.log"))
        self.assertNotIn(b"\0", log)
        lines = log.decode().splitlines()
        self.assertEqual(lines[0], "listening on 127.0.0.1:4242")
        numbers = [int(line.split()[1]) for line in lines[1:] if line.startswith("line ")]
        self.assertEqual(numbers, list(range(1, len(numbers) + 1)))
        self.assertEqual(len(numbers), len(lines) - 1, "no other lines")

    def test_the_log_an_earlier_demo_left_never_names_the_port(self):
        log = self.path("demo-device.log")
        with open(log, "w") as f:
            f.write("listening on 127.0.0.1:3999\nline 1\nstopped\n")
        # The device's side is held back from taking the old log over, as a
        # crowded machine can hold it, until the script has started the
        # program: a read lease stalls every open of the file for writing or
        # emptying until it is let go. Its holder is told of each stalled
        # open by SIGIO, which would end this test.
        told = signal.signal(signal.SIGIO, signal.SIG_IGN)
        self.addCleanup(signal.signal, signal.SIGIO, told)
        fd = os.open(log, os.O_RDONLY)
        try:
            try:
                fcntl.fcntl(fd, fcntl.F_SETLEASE, fcntl.F_RDLCK)
            except OSError as e:
                self.skipTest("no file leases on this file system: %s" % e)
            p = self.start()
            wait_for(lambda: self.programs_started() or p.poll() is not None,
                     "the program to start or the script to end (without waiting on the old log)")
        finally:
            os.close(fd)
        self.assertIsNone(p.poll(), p.stderr.read() if p.poll() is not None else "")
        self.assertEqual(self.program_ports(), ["4242"])
        wait_for(lambda: len(self.log_lines()) > 3, "the device to log")
        self.assertEqual(self.log_lines()[0], b"listening on 127.0.0.1:4242")
        self.assertNotIn(b"3999", read(log))

    def test_a_device_that_cannot_start_ends_the_script_with_a_clear_message(self):
        # (what the device does, what stands in the log's place, what the script says)
        cases = (
            ("", "folder", ["run: cannot start the demo device's log afresh:", "demo-device.log"]),
            ("fail", None, ["run: the demo device did not start:", "not a state file"]),
            ("partial", None, ["run: the demo device did not start:"]),
        )
        for start, log, says in cases:
            with self.subTest(start=start, log=log):
                self.env["TEST_DEVICE_START"] = start
                path = self.path("demo-device.log")
                if os.path.isdir(path):
                    os.rmdir(path)
                elif os.path.exists(path):
                    os.remove(path)
                if log == "folder":
                    os.mkdir(path)
                devices = len(read(self.path("device.pids")).split())
                p = self.start()
                try:
                    out, err = p.communicate(timeout=BOUND)
                except subprocess.TimeoutExpired:
                    self.fail("the script did not end by itself")
                self.assertEqual(p.returncode, 1, err)
                for text in says:
                    self.assertIn(text, err)
                self.assertNotIn("demo device on", out)
                self.assertEqual(self.programs_started(), [], "no program started")
                if log == "folder":
                    self.assertEqual(len(read(self.path("device.pids")).split()), devices,
                                     "no device started")

    def test_ctrl_c_ends_the_demo_with_130_and_stops_both_programs(self):
        # From a terminal, and as the background job of another script, which
        # starts it with SIGINT ignored (the program catches it all the same).
        for ignored in (False, True):
            with self.subTest(sigint_ignored=ignored):
                p = self.start_demo(ignored)
                stopped = read(self.path("program.log")).decode().count("stopped")
                wait_for(lambda: len(self.log_lines()) > 5, "the device to log")
                os.killpg(p.pid, signal.SIGINT)
                try:
                    p.wait(timeout=BOUND)
                except subprocess.TimeoutExpired:
                    self.fail("Ctrl-C did not end the demo")
                self.assertEqual(p.returncode, 130)
                self.assertEqual(read(self.path("program.log")).decode().count("stopped"), stopped + 1)
                self.assertEqual(self.log_lines()[-2], b"stopped", "the device stopped after the program")


if __name__ == "__main__":
    unittest.main()
