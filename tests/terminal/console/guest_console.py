# SPDX-License-Identifier: MIT
"""A Linux guest in QEMU whose console the host looks at: commands go to the guest's init over
the serial port, pictures of the screen come from the QEMU machine protocol (QMP)."""

import json
import os
import socket
import subprocess
import time

# How long one answer from the guest may take before the run is given up as hung.
ANSWER_LIMIT_S = 90


class GuestError(Exception):
    pass


class Picture:
    """A screen dump (binary PPM): width, height and the RGB of each pixel."""

    def __init__(self, path):
        with open(path, "rb") as dump:
            data = dump.read()
        fields, offset = [], 0
        while len(fields) < 4:
            while data[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[offset:end])
            offset = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise GuestError(f"{path} is not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self._pixels = data[offset + 1:]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self._pixels[at:at + 3])


def _connect(path, process):
    while True:
        if process.poll() is not None:
            raise GuestError(f"QEMU ended with status {process.returncode}")
        try:
            connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            connection.connect(path)
            return connection
        except (FileNotFoundError, ConnectionRefusedError):
            connection.close()
            time.sleep(0.05)


class GuestConsole:
    def __init__(self, kernel, initramfs, command_line, work, accel, ready_limit=ANSWER_LIMIT_S,
                 display="std"):
        """display: QEMU's -vga device."""
        self._work = work
        self._dumps = 0
        serial_path = os.path.join(work, "serial.sock")
        qmp_path = os.path.join(work, "qmp.sock")
        for path in (serial_path, qmp_path):
            if os.path.exists(path):
                os.unlink(path)
        self._log = open(os.path.join(work, "qemu.log"), "wb")
        # The serial port waits for the host before the guest runs, so no answer is lost.
        self._qemu = subprocess.Popen(
            ["qemu-system-x86_64", "-accel", accel, "-m", "256", "-vga", display,
             "-display", "none", "-monitor", "none", "-parallel", "none", "-net", "none",
             "-no-reboot", "-kernel", kernel, "-initrd", initramfs, "-append", command_line,
             "-chardev", f"socket,id=serial,path={serial_path},server=on,wait=on",
             "-serial", "chardev:serial",
             "-qmp", f"unix:{qmp_path},server=on,wait=off"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT)
        self._serial = _connect(serial_path, self._qemu)
        self._qmp = _connect(qmp_path, self._qemu)
        self._qmp_file = self._qmp.makefile("rb")
        self._serial_bytes = b""
        self._qmp_message()  # the greeting
        self._ask("qmp_capabilities")
        if self.line(ready_limit) != "ready":
            self.close(power_off=False)
            raise GuestError(f"the guest did not start within {ready_limit} s under {accel}")

    def close(self, power_off=True):
        """Powers the guest off (or, when it does not answer, stops QEMU)."""
        if self._qemu.poll() is None:
            try:
                if not power_off:
                    raise OSError("not running")
                self._serial.sendall(b"off\n")
                self._qemu.wait(timeout=20)
            except (OSError, subprocess.TimeoutExpired):
                self._qemu.kill()
                self._qemu.wait()
        self._serial.close()
        self._qmp.close()
        self._log.close()

    # The serial line to the guest's init.
    def send(self, line):
        self._serial.sendall(line.encode() + b"\n")

    def line(self, limit=ANSWER_LIMIT_S):
        """The guest's next line; None when none came within limit seconds (0: only what has
        arrived)."""
        deadline = time.monotonic() + limit
        while b"\n" not in self._serial_bytes:
            left = deadline - time.monotonic()
            if left <= 0 and limit > 0:
                return None
            self._serial.settimeout(max(left, 0.001))
            try:
                chunk = self._serial.recv(4096)
            except socket.timeout:
                if limit == 0:
                    return None
                continue
            if not chunk:
                raise GuestError("the guest closed its serial port")
            self._serial_bytes += chunk
        line, self._serial_bytes = self._serial_bytes.split(b"\n", 1)
        return line.decode("latin-1").rstrip("\r")

    def expect(self, wanted):
        got = self.line()
        if got is None:
            raise GuestError(f"no answer from the guest (waiting for {wanted!r})")
        if not got.startswith(wanted):
            raise GuestError(f"the guest answered {got!r}, expected {wanted!r}")
        return got

    def run(self, command):
        """Runs a shell command on tty1 and returns its exit status."""
        self.start(command)
        return self.finished()

    def start(self, command):
        self.send("run " + command)
        self.expect("started")

    def finished(self, limit=ANSWER_LIMIT_S):
        """The exit status of the command started; None while it runs (limit: how long to wait)."""
        got = self.line(limit)
        if got is None:
            if limit >= ANSWER_LIMIT_S:
                raise GuestError("the command on the guest did not end")
            return None
        if not got.startswith("done "):
            raise GuestError(f"the guest answered {got!r}, expected 'done'")
        return int(got.split()[1])

    def screen_text(self):
        """The characters on tty1's screen, rows one after the other."""
        self.send("screen")
        text = []
        while True:
            got = self.line()
            if got is None:
                raise GuestError("the guest did not send its screen")
            if got == "end":
                return "\n".join(text)
            text.append(got)

    # Pictures and keys through QMP.
    def picture(self):
        self._dumps += 1
        path = os.path.join(self._work, f"screen-{self._dumps:03d}.ppm")
        self._ask("screendump", filename=path)
        return Picture(path)

    def press(self, *keys):
        self._ask("send-key", keys=[{"type": "qcode", "data": key} for key in keys])

    def _ask(self, command, **arguments):
        message = {"execute": command}
        if arguments:
            message["arguments"] = arguments
        self._qmp.sendall(json.dumps(message).encode() + b"\n")
        while True:
            reply = self._qmp_message()
            if "error" in reply:
                raise GuestError(f"QMP {command}: {reply['error']}")
            if "return" in reply:
                return reply["return"]

    def _qmp_message(self):
        self._qmp.settimeout(ANSWER_LIMIT_S)
        line = self._qmp_file.readline()
        if not line:
            raise GuestError("QEMU closed its QMP socket")
        return json.loads(line)
