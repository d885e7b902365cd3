# SPDX-License-Identifier: MIT
"""A terminal for the tests: textpal runs on a pseudo-terminal whose other side is this fixture,
which answers textpal's questions as a chosen kind of terminal does and keeps what a real one
would show.

The fixture plays the terminal and the user's shell:
- the terminal: it reads everything textpal writes (kept whole in Run.output, the "screen": with
  ECHO left on, the replies come back onto it as ^[[?1;2c), answers colour questions (OSC 4, 10,
  11) and Device Attributes requests (ESC [ c) as its Kind says, keeps the 16 colours and the
  default colours as textpal sets and resets them (OSC 4, 10, 11, 104, 110, 111), and the
  rendition (SGR) in force at the end;
- the shell: a process that is the session leader of the pseudo-terminal, starts textpal as a
  job in a process group of its own (in the foreground, or in the background), waits for it as a
  shell does (a stop with Ctrl-Z included, after which the test's "fg" goes on), and takes the
  terminal back when textpal has ended. What it reads from the terminal's input while textpal is
  stopped, before the "fg", is Run.shell_read_while_stopped; what is left unread at the end is
  what the shell would read next (Run.left_for_shell); the terminal's modes are
  Run.modes_after.

Keys, signals, a hang-up or "fg" are sent at chosen moments (Action): when textpal's first
question has come, when textpal writes something that is not a question after its questions,
when its output contains given bytes, or when it stops.
"""
import ctypes
import dataclasses
import math
import os
import re
import resource
import select
import signal
import termios
import time

ESC = b"\x1b"
ST = b"\x1b\\"
BEL = b"\x07"
DA1_REPLY = b"\x1b[?1;2c"  # a VT100 with advanced video, as many terminals answer

# Each run ends within this many seconds or the fixture kills it and says so: a guard against a
# test that would otherwise hang, not a measure of textpal's speed.
RUN_GUARD_SECONDS = 60

# The colours the fake terminals start with: none of them is the VGA's, so a run that starts from
# the terminal's colours shows it (/R 1 reads slot 4 as 0x04 0x08 0x32).
START_SLOTS = [
    "rgb:0000/0000/0000", "rgb:b0b0/1010/1010", "rgb:1010/b0b0/1010", "rgb:b0b0/b0b0/1010",
    "rgb:1010/2020/c8c8", "rgb:b0b0/1010/b0b0", "rgb:1010/b0b0/b0b0", "rgb:c0c0/c0c0/c0c0",
    "rgb:6060/6060/6060", "rgb:ffff/4040/4040", "rgb:4040/ffff/4040", "rgb:ffff/ffff/4040",
    "rgb:4040/4040/ffff", "rgb:ffff/4040/ffff", "rgb:4040/ffff/ffff", "rgb:ffff/ffff/ffff",
]
START_FOREGROUND = "rgb:d0d0/d0d0/d0d0"
START_BACKGROUND = "rgb:1818/1818/1818"


KINDS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "terminal_kinds.txt")
TERMINATORS = {"ST": ST, "BEL": BEL, "ESC": ESC}


@dataclasses.dataclass
class Kind:
    """How a terminal answers: the keys of terminal_kinds.txt, which says what each means (the
    C++ fake terminal reads the same file)."""
    name: str
    names_slots: bool = True
    answers_unset_slots: bool = True
    answers_slots: bool = True
    answers_defaults: bool = True
    defaults_late: bool = False
    shows_sets: bool = True
    answers_da1: bool = True
    terminator: bytes = ST
    eight_bit: bool = False
    garbage: bytes = b""
    unending: bytes = b""
    half_answers: bool = False
    reversed: bool = False
    delay: float = 0.0
    prompt_questions: int = 0
    answered_questions: int = 0
    shows_unknown_osc_ending: bool = False

    def __repr__(self):
        return self.name


def _value(field, text):
    if field.type is bool:
        return {"yes": True, "no": False}[text]
    if field.type is bytes:
        return TERMINATORS[text] if field.name == "terminator" else text.encode(
            "latin-1").decode("unicode_escape").encode("latin-1")
    return field.type(text)


def _kinds():
    fields = {field.name: field for field in dataclasses.fields(Kind)}
    kinds = {}
    with open(KINDS_FILE) as table:
        for line in table:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            settings = dict(word.split("=", 1) for word in words[1:])
            kinds[words[0]] = Kind(words[0], **{key: _value(fields[key], value)
                                                for key, value in settings.items()})
    return kinds


KINDS = _kinds()
XTERM = KINDS["xterm"]
XTERM_BEL = KINDS["xterm-bel"]
TMUX = KINDS["tmux"]
INDEXLESS = KINDS["indexless"]
NO_COLOURS = KINDS["no-colours"]
URXVT = KINDS["urxvt"]
URXVT_RESETS = KINDS["urxvt-resets"]
SILENT = KINDS["silent"]
# Replies that cannot be read: a colour that is not one, an OSC nobody asked, one cut short.
GARBAGE = KINDS["garbage"]
EIGHT_BIT = KINDS["eight-bit"]
# Answers the slots at once, and the set probe's read-back and what follows it late.
SLOTS_AT_ONCE = 32
# Answers the slots and the set probe at once, and the default colours late.
SLOTS_AND_PROBE_AT_ONCE = 34


def delayed(kind, seconds):
    return dataclasses.replace(kind, name="%s-late-%gs" % (kind.name, seconds), delay=seconds)


@dataclasses.dataclass
class Action:
    """Something the test does to the run when its moment comes. when: "questions" (textpal's
    first question has come), "drawn" (textpal wrote something other than questions after them),
    "stopped" (textpal stopped, Ctrl-Z), or bytes that textpal's output contains (looked for after
    the questions), "raw" (after that, the program has put the terminal in raw mode to read
    keys), "late reply" (the terminal is about to send the first reply it delayed: keys typed
    then come before it). Then keys are typed (after seconds later, when after is given; so for
    "fg"), the terminal's output is suspended as Ctrl-S does (suspend_output; the action goes on
    once textpal is held up in a write), a signal (or a tuple of them, in turn) is sent to textpal's
    process group, the terminal hangs up, or "fg" continues a stopped textpal in the foreground.
    answers_after: the answers still owed then come that many seconds after the action (so that
    a terminal that holds its answers, delayed(kind, math.inf), answers after an event).
    after_stops: how many times textpal must have stopped first (bytes are then looked for in
    what came after the last stop); at a stop, the first "stopped" action not done acts.
    once_answered: the action waits until the terminal has sent every reply it owes (a user who
    types "fg" only once a slow terminal is done)."""

    when: object
    keys: bytes = None
    signal_number: int = None
    hangup: bool = False
    fg: bool = False
    after: float = 0.0
    after_stops: int = 0
    suspend_output: bool = False
    answers_after: float = None
    once_answered: bool = False
    done: bool = False


class Run:
    """What one run of textpal left: status ("exit", code) or ("signal", number); output (every
    byte the terminal got, echoes included; output_at_stop, how much of it had come when
    textpal stopped); left_for_shell; modes_before, modes_after, modes_while_stopped (termios);
    colours_before, colours_after, colours_while_stopped (the terminal's 16 slots and default
    colours); stopped_by (the signal that stopped a job nobody continued, which was then
    killed); reads, writes (how many read and write calls textpal made in all) and bytes_written;
    rendition_plain_at_end; questions (how many colour questions and Device Attributes
    requests textpal wrote); shown_backslashes (what an OSC ending left on the screen); stops;
    shell_read_while_stopped."""


CANNOT_HIDE_DEV_TTY = 125


def _hide_dev():
    """Puts an empty /dev over /dev for this process alone (a mount namespace of its own)."""
    libc = ctypes.CDLL(None, use_errno=True)
    clone_newns, ms_rec, ms_private = 0x20000, 0x4000, 1 << 18
    return (libc.unshare(clone_newns) == 0 and
            libc.mount(b"none", b"/", None, ms_rec | ms_private, None) == 0 and
            libc.mount(b"tmpfs", b"/dev", b"tmpfs", 0, None) == 0)


def _writing(pid):
    """Whether a process is waiting in a write (system call 1 on x86-64, 64 on arm64)."""
    try:
        with open("/proc/%d/syscall" % pid) as call:
            number = call.read().split()[0]
    except (OSError, IndexError):
        return False
    return number in ("1", "64")


def _termios_of(fd):
    return termios.tcgetattr(fd)


class Terminal:
    """One run of textpal on a fake terminal of a kind. layout: "foreground" (a job in the
    foreground), "background" (a job in the background of an interactive shell), "own-session"
    (setsid: a session without a controlling terminal, its output still the terminal).
    environment: textpal's (by default the test's, with TERM=xterm and without NO_COLOR).
    output_file: textpal's standard output goes there instead of the terminal. hide_dev_tty:
    textpal runs where /dev/tty is not there (an empty /dev in a mount namespace of its own; as
    root only: the run ends with CANNOT_HIDE_DEV_TTY where that cannot be made). changed_slots:
    {slot: colour} that another program has set before the run (the terminal's own colours stay
    what OSC 104 puts back). stdin: textpal's standard input instead of the terminal, "/dev/null"
    or a pipe holding the bytes given, then its end."""

    def __init__(self, program, kind=XTERM, layout="foreground", environment=None,
                 ignore_hangup=False, keys_before=b"", output_file=None, changed_slots=None,
                 hide_dev_tty=False, columns=80, rows=25, stdin=None):
        self.program = program
        self.kind = kind
        self.layout = layout
        if environment is None:
            environment = dict(os.environ, TERM="xterm")
            environment.pop("NO_COLOR", None)
        self.environment = environment
        self.ignore_hangup = ignore_hangup
        self.keys_before = keys_before
        self.columns = columns
        self.rows = rows
        self.output_file = output_file
        self.hide_dev_tty = hide_dev_tty
        self.stdin = stdin
        self.slots = list(START_SLOTS)
        for slot, colour in (changed_slots or {}).items():
            self.slots[slot] = colour
        self.foreground = START_FOREGROUND
        self.background = START_BACKGROUND
        self.set_slots = set()
        self.plain_rendition = True

    # --- the terminal's side ------------------------------------------------------------------

    def colours(self):
        return (tuple(self.slots), self.foreground, self.background)

    def _colour_reply(self, code, slot):
        kind = self.kind
        if code == 4:
            if not kind.answers_slots:
                return b""
            if not kind.answers_unset_slots and slot not in self.set_slots:
                return b""
            colour = self.slots[slot]
            if kind.half_answers and slot % 2 == 1:
                colour = colour[:-2]
            body = "4;%d;%s" % (slot, colour) if kind.names_slots else "4;%s" % colour
        else:
            if not kind.answers_defaults:
                return b""
            body = "%d;%s" % (code, self.foreground if code == 10 else self.background)
        if kind.eight_bit:
            return b"\x9d" + body.encode() + b"\x9c"
        return b"\x1b]" + body.encode() + kind.terminator

    def _osc(self, body):
        """An OSC textpal wrote: a question (answered) or a colour set or reset (kept)."""
        parts = body.split(";")
        code = parts[0]
        replies = b""
        if code == "4":
            for at in range(1, len(parts) - 1, 2):
                slot, value = int(parts[at]), parts[at + 1]
                if value == "?":
                    replies += self._colour_reply(4, slot)
                    self.questions += 1
                elif self.kind.shows_sets:
                    self.slots[slot] = value
                    self.set_slots.add(slot)
        elif code in ("10", "11"):
            if parts[1] == "?":
                reply = self._colour_reply(int(code), -1)
                if self.kind.defaults_late:
                    self.late_replies += reply
                else:
                    replies += reply
                self.questions += 1
            elif code == "10":
                self.foreground = parts[1]
            else:
                self.background = parts[1]
        elif code == "104":
            slots = [int(p) for p in parts[1:] if p] or range(16)
            for slot in slots:
                self.slots[slot] = START_SLOTS[slot]
                self.set_slots.discard(slot)
        elif code == "110":
            self.foreground = START_FOREGROUND
        elif code == "111":
            self.background = START_BACKGROUND
        return replies

    def _csi(self, parameters, final):
        if final == "c" and parameters in ("", "0"):
            self.questions += 1
            reply = b"\x9b" + DA1_REPLY[2:] if self.kind.eight_bit else DA1_REPLY
            late, self.late_replies = self.late_replies, b""
            return (self.kind.garbage + reply + late) if self.kind.answers_da1 else b""
        if final == "m":
            self.plain_rendition = all(p in ("", "0") for p in parameters.split(";"))
        return b""

    _SEQUENCE = re.compile(rb"\x1b\]([^\x07\x1b]*)(?:\x07|\x1b\\)|\x1b\[([0-9;?>]*)([@-~])", re.S)

    def _take_output(self, data):
        """Reads textpal's output as the terminal does; returns whether it held anything other
        than questions."""
        self.output += data
        self.pending += data
        other = False
        at = 0
        while True:
            esc = self.pending.find(ESC, at)
            if esc < 0:
                other = other or at < len(self.pending)
                at = len(self.pending)
                break
            other = other or esc > at
            match = self._SEQUENCE.match(self.pending, esc)
            if match is None:
                if len(self.pending) - esc > 512:  # not a sequence this terminal knows
                    at = esc + 1
                    continue
                at = esc  # the rest of the sequence is still to come
                break
            before = self.questions
            if match.group(1) is not None:
                replies = self._osc(match.group(1).decode("latin-1"))
                code = match.group(1).split(b";")[0]
                if (self.kind.shows_unknown_osc_ending and code in (b"110", b"111") and
                        match.group(0).endswith(ST)):
                    self.shown_backslashes += 1
            else:
                replies = self._csi(match.group(2).decode(), match.group(3).decode())
            if self.questions > before:
                if self.first_question_at is None:
                    self.first_question_at = time.monotonic()
                if self.kind.unending and before == 0:
                    self.answers.append((time.monotonic(), self.kind.unending, False))
                if replies and self.questions > self.kind.answered_questions > 0:
                    replies = b""
                if replies:
                    delay = 0 if self.questions <= self.kind.prompt_questions else self.kind.delay
                    self.answers.append((time.monotonic() + delay, replies, delay > 0))
            else:
                other = True
            at = match.end()
        self.pending = self.pending[at:]
        return other

    # --- the run ------------------------------------------------------------------------------

    def run(self, arguments, actions=()):
        master, slave = os.openpty()
        termios.tcsetwinsize(slave, (self.rows, self.columns))
        if self.kind.reversed:
            raise NotImplementedError("replies in reverse order are played by the C++ fake only")
        self.output = b""
        self.pending = b""
        self.late_replies = b""
        self.questions = 0
        self.first_question_at = None
        self.answers = []  # (when, bytes, whether they are replies the terminal delays)
        self.typing = b""  # for the terminal's input, written as it takes it
        self.shown_backslashes = 0
        stop_offsets = []
        fg_at = []  # when "fg" is due
        waiting_for_answers = []  # actions that wait for the terminal's last reply
        shell_read = []
        result = Run()
        result.modes_before = _termios_of(slave)
        result.colours_before = self.colours()
        result.colours_while_stopped = result.modes_while_stopped = None
        result.stopped_by = None
        result.output_at_stop = None
        result.reads = result.writes = result.bytes_written = None
        events_read, events_write = os.pipe()
        control_read, control_write = os.pipe()
        if self.keys_before:
            os.write(master, self.keys_before)
        os.set_blocking(master, False)
        shell = os.fork()
        if shell == 0:
            try:
                os.close(master)
                os.close(events_read)
                os.close(control_write)
                self._shell(slave, events_write, control_read, arguments)
            except BaseException:
                import traceback
                traceback.print_exc()
            finally:
                os._exit(127)
        os.close(events_write)
        os.close(control_read)
        status = None
        questions_seen = drawn = False
        hung_up = False
        # textpal's process id comes first, before anything is done to it.
        events = b""
        while b"\n" not in events:
            chunk = os.read(events_read, 4096)
            if not chunk:
                raise AssertionError("the shell did not start textpal")
            events += chunk
        line, events = events.split(b"\n", 1)
        textpal = int(line.split()[1])
        guard = time.monotonic() + RUN_GUARD_SECONDS
        actions = list(actions)

        def fg():
            # The shell reads the terminal's input while textpal is stopped, until "fg".
            shell_read.append(self._read_as_shell(slave, master))
            os.write(control_write, b"fg\n")

        def act(action):
            if action.once_answered and self.answers:
                waiting_for_answers.append(action)
                return
            action.done = True
            nonlocal hung_up
            if action.keys is not None and not hung_up:
                if action.after:
                    self.answers.append((time.monotonic() + action.after, action.keys, False))
                else:
                    self.typing += action.keys
                    self._type(master)
            if action.answers_after is not None:
                due = time.monotonic() + action.answers_after
                self.answers = [(due, replies, late) for _, replies, late in self.answers]
            if action.suspend_output:
                termios.tcflow(slave, termios.TCOOFF)
                while not _writing(textpal):
                    if time.monotonic() > guard:
                        raise AssertionError("textpal never waited in a write")
                    time.sleep(0.01)
            if action.signal_number is not None:
                numbers = action.signal_number
                for number in numbers if isinstance(numbers, tuple) else (numbers,):
                    try:
                        os.killpg(textpal, number)
                    except ProcessLookupError:
                        pass
            if action.hangup and not hung_up:
                os.close(master)
                hung_up = True
            if action.fg and action.after:
                fg_at.append(time.monotonic() + action.after)
            elif action.fg:
                fg()

        def read_master(wait):
            nonlocal questions_seen, drawn
            while not hung_up and select.select([master], [], [], wait)[0]:
                wait = 0
                try:
                    data = os.read(master, 65536)
                except OSError:
                    return
                if not data:
                    return
                other = self._take_output(data)
                if self.first_question_at is not None:
                    if not questions_seen:
                        questions_seen = True
                        for action in actions:
                            if action.when == "questions" and not action.done:
                                act(action)
                    if other and not drawn:
                        drawn = True
                        for action in actions:
                            if action.when == "drawn" and not action.done:
                                act(action)
                    for action in actions:
                        if isinstance(action.when, bytes) and not action.done:
                            if action.after_stops > len(stop_offsets):
                                continue
                            after = (stop_offsets[action.after_stops - 1] if action.after_stops
                                     else self.output.find(b"\x1b[c", 0))
                            if after >= 0 and self.output.find(action.when, after) >= 0:
                                act(action)

        while status is None:
            now = time.monotonic()
            if now > guard:
                os.killpg(textpal, signal.SIGKILL)
                os.kill(shell, signal.SIGKILL)
                os.waitpid(shell, 0)
                raise AssertionError("textpal did not end within %d s; output: %r"
                                     % (RUN_GUARD_SECONDS, self.output[-400:]))
            for when in [when for when in fg_at if when <= now]:
                fg_at.remove(when)
                fg()
            due = [a for a in self.answers if a[0] <= now]
            for answer in due:
                self.answers.remove(answer)
                if answer[2]:
                    for action in actions:
                        if action.when == "late reply" and not action.done:
                            act(action)
                if not hung_up:
                    self.typing += answer[1]
            if not hung_up:
                self._type(master)
            if waiting_for_answers and not self.answers and not self.typing:
                act(waiting_for_answers.pop(0))
            raw = [a for a in actions if a.when == "raw" and not a.done]
            if raw and drawn and not termios.tcgetattr(slave)[3] & termios.ICANON:
                for action in raw:
                    act(action)
            wait = min([a[0] for a in self.answers] + fg_at + [now + (0.02 if raw else 0.5)]) - now
            watched = [events_read] + ([] if hung_up else [master])
            writable = [master] if self.typing and not hung_up else []
            ready = select.select(watched, writable, [], max(wait, 0))[0]
            if master in ready and not hung_up:
                read_master(0)
            if events_read in ready:
                chunk = os.read(events_read, 4096)
                events += chunk
                while b"\n" in events:
                    line, events = events.split(b"\n", 1)
                    word, value = line.split()
                    if word == b"stopped":
                        read_master(0.2)
                        result.output_at_stop = len(self.output)
                        stop_offsets.append(len(self.output))
                        result.colours_while_stopped = self.colours()
                        result.modes_while_stopped = _termios_of(slave)
                        waiting = [a for a in actions if a.when == "stopped" and not a.done]
                        if waiting:
                            act(waiting[0])
                        if not waiting:
                            # Stopped with nobody to continue it (a job in the background that
                            # touched the terminal): the run ends here.
                            result.stopped_by = int(value)
                            os.killpg(textpal, signal.SIGKILL)
                            os.write(control_write, b"fg\n")
                    elif word == b"syscr":
                        result.reads = int(value)
                    elif word == b"syscw":
                        result.writes = int(value)
                    elif word == b"wchar":
                        result.bytes_written = int(value)
                    elif word == b"exited":
                        status = ("exit", int(value) >> 8) if int(value) & 0x7F == 0 else (
                            "signal", int(value) & 0x7F)
                if not chunk and status is None:
                    raise AssertionError("the shell ended without textpal's status")
        os.waitpid(shell, 0)
        if any(action.suspend_output and action.done for action in actions):
            termios.tcflow(slave, termios.TCOON)
        # Answers still owed reach the terminal's input after the end, as a slow terminal's do.
        for when, replies, _ in sorted(self.answers, key=lambda answer: answer[0]):
            if not hung_up and when != math.inf:  # a held answer never comes
                time.sleep(max(0, when - time.monotonic()))
                self.typing += replies
        read_master(0.1)
        result.status = status
        result.output = self.output
        result.questions = self.questions
        result.modes_after = _termios_of(slave) if not hung_up else None
        result.colours_after = self.colours()
        result.rendition_plain_at_end = self.plain_rendition
        result.shown_backslashes = self.shown_backslashes
        result.stops = len(stop_offsets)
        result.shell_read_while_stopped = b"".join(shell_read)
        result.left_for_shell = b"" if hung_up else self._unread(slave, master)
        for fd in (slave, events_read, control_write) + (() if hung_up else (master,)):
            os.close(fd)
        return result

    def _type(self, master):
        """Writes what is for the terminal's input, as much as it takes now."""
        while self.typing:
            try:
                written = os.write(master, self.typing)
            except BlockingIOError:
                return
            self.typing = self.typing[written:]

    def _unread(self, slave, master):
        """What the shell would read next: the terminal's input, and what the terminal still had
        for it, read without waiting."""
        modes = termios.tcgetattr(slave)
        modes[3] &= ~(termios.ICANON | termios.ECHO)
        modes[6][termios.VMIN] = 0
        modes[6][termios.VTIME] = 0
        termios.tcsetattr(slave, termios.TCSANOW, modes)
        left = []
        while True:
            self._type(master)
            if not select.select([slave], [], [], 0 if not self.typing else 0.1)[0]:
                if not self.typing:
                    return b"".join(left)
                continue
            left.append(os.read(slave, 65536))

    def _read_as_shell(self, slave, master):
        """What a shell reads from the terminal's input now; the terminal's modes stay."""
        modes = termios.tcgetattr(slave)
        try:
            return self._unread(slave, master)
        finally:
            termios.tcsetattr(slave, termios.TCSANOW, modes)

    def _shell(self, slave, events, control, arguments):
        """The session leader: starts textpal as a job, waits for it as a shell does."""
        os.setsid()
        import fcntl
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        foreground = self.layout == "foreground"
        child = os.fork()
        if child == 0:
            if self.layout == "own-session":
                os.setsid()
            else:
                os.setpgid(0, 0)
            if foreground:
                os.tcsetpgrp(slave, os.getpid())
            signal.signal(signal.SIGTTOU, signal.SIG_DFL)
            signal.signal(signal.SIGHUP,
                          signal.SIG_IGN if self.ignore_hangup else signal.SIG_DFL)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            if self.stdin == "/dev/null":
                os.dup2(os.open("/dev/null", os.O_RDONLY), 0)
            elif self.stdin is not None:
                keys, ahead = os.pipe()
                os.write(ahead, self.stdin)
                os.close(ahead)
                os.dup2(keys, 0)
            if self.output_file is not None:
                output = os.open(self.output_file, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
                os.dup2(output, 1)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT leaves no core file
            if self.hide_dev_tty and not _hide_dev():
                os._exit(CANNOT_HIDE_DEV_TTY)
            os.closerange(3, 1 << 16)
            os.execve(self.program, [self.program] + list(arguments), self.environment)
        if self.layout != "own-session":
            try:
                os.setpgid(child, child)  # as the child does: whichever comes first
            except PermissionError:
                pass  # the child has started textpal already, in its own group
        if foreground:
            os.tcsetpgrp(slave, child)
        os.write(events, b"pid %d\n" % child)
        while True:
            # Before the ended process is reaped, how many reads it made (a spin shows).
            info = os.waitid(os.P_PID, child, os.WEXITED | os.WSTOPPED | os.WNOWAIT)
            if info.si_code not in (os.CLD_STOPPED, os.CLD_TRAPPED):
                with open("/proc/%d/io" % child) as io:
                    counts = io.read()
                for name in ("syscr", "syscw", "wchar"):
                    count = re.search(name + r": (\d+)", counts).group(1)
                    os.write(events, b"%s %s\n" % (name.encode(), count.encode()))
            _, status = os.waitpid(child, os.WUNTRACED)
            if os.WIFSTOPPED(status):
                os.tcsetpgrp(slave, os.getpgrp())
                os.write(events, b"stopped %d\n" % os.WSTOPSIG(status))
                os.read(control, 3)  # "fg\n"
                os.tcsetpgrp(slave, child)
                os.killpg(child, signal.SIGCONT)
                continue
            try:
                os.tcsetpgrp(slave, os.getpgrp())
            except OSError:
                pass  # hung up
            os.write(events, b"exited %d\n" % status)
            os._exit(0)
