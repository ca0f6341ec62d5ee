#!/usr/bin/env python3
"""Runs one end-to-end case of hidroveri and compares every byte.

    run_case.py CASE_DIR [--platform linux|windows] [--record] -- PROGRAM [ARG...]

--record writes what the run gave into the case folder instead of comparing:
for making a new case, whose every byte must then be checked by hand.

A case is a folder (see README.md beside this file):
  stdin      bytes given on standard input (absent: no bytes)
  stdout     expected standard output (absent: nothing)
  stderr     expected standard error (absent: nothing)
  status     expected exit status (absent: 0)
  before/    files laid in the empty working directory before the run
  after/     the whole working directory expected after the run
  options    one setting per line, "name: value" (see README.md)
"""
import difflib
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time


def read_options(case):
    options = {}
    path = os.path.join(case, "options")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    name, _, value = line.partition(":")
                    options.setdefault(name.strip(), []).append(value.strip())
    return options


def read_bytes(path, default=b""):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def snapshot(root, open_up=False):
    """Every file and folder below root, as {relative path: bytes or None}.
    open_up makes each readable and removable first: only for the run's own
    working folder, never for a folder of the repository."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for d in dirs:
            path = os.path.join(folder, d)
            if open_up:
                os.chmod(path, 0o755)
            found[os.path.relpath(path, root) + "/"] = None
        for name in files:
            path = os.path.join(folder, name)
            if open_up:
                os.chmod(path, 0o644)
            found[os.path.relpath(path, root)] = read_bytes(path)
    return found


def visible(line):
    """A line of bytes with CR, LF and every other control byte spelled out."""
    names = {"\r": "\\r", "\n": "\\n", "\t": "\\t", "\\": "\\\\"}
    return "".join(names.get(c, c if " " <= c <= "~" else f"\\x{ord(c):02x}")
                   for c in line.decode("latin-1"))


def line_diff(got, want):
    """A unified diff of two byte strings, line by line, line ends visible."""
    lines = [[visible(line) for line in data.splitlines(keepends=True)] for data in (want, got)]
    return "\n".join(difflib.unified_diff(lines[0], lines[1], "expected", "got", lineterm=""))


def waiting_for_input(pid):
    """Whether the process is blocked in a read of its standard input."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    return fields[:2] == ["0", "0x0"]  # read(0, ...) on x86-64 and the like


def unread_on_terminal(slave):
    """What a reader of the terminal would get now: input typed and not read."""
    attrs = termios.tcgetattr(slave)
    attrs[3] &= ~termios.ICANON
    attrs[6][termios.VMIN] = 0
    attrs[6][termios.VTIME] = 0
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    left = bytearray()
    while True:
        chunk = os.read(slave, 4096)
        if not chunk:
            return bytes(left)
        left += chunk


def run_on_terminal(command, stdin_bytes, want_out, env, cwd):
    """Standard input and output on a pseudo-terminal with output processing
    off, so the master sees exactly the program's bytes. Echo stays on: the
    typed lines show where the program's output stood when it read them.

    A line is typed once the output so far is the expected output up to the
    echo of that line, or once the program waits in a read of the terminal
    (for a program that went astray), never after a mere pause: under load a
    slow start must not move the echo. Returns also what was left typed and
    unread on the terminal when the program had ended."""
    master, slave = pty.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    proc = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                            env=env, cwd=cwd, start_new_session=True)
    # The slave stays open here, for the read of what is left on it.
    out = bytearray()
    pending = list(stdin_bytes.splitlines(keepends=True))

    def due(line):
        at = len(out)
        if out == want_out[:at] and want_out[at:at + len(line)] == line:
            # An echoed LF right after the program's CR would be ambiguous.
            if not (line.startswith(b"\n") and out.endswith(b"\r")):
                return True
        return waiting_for_input(proc.pid)

    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            out += os.read(master, 4096)
        elif pending and proc.poll() is None and due(pending[0]):
            os.write(master, pending.pop(0))
        elif proc.poll() is not None:
            break  # ended, and everything it wrote has been read
    else:
        proc.kill()
    left = unread_on_terminal(slave)
    os.close(master)
    os.close(slave)
    err = proc.stderr.read()
    proc.wait(timeout=10)
    return proc.returncode, bytes(out), err, left


def record(case, status, out, err, after_work):
    for name, data in (("stdout", out), ("stderr", err)):
        path = os.path.join(case, name)
        if data:
            with open(path, "wb") as f:
                f.write(data)
        elif os.path.exists(path):
            os.remove(path)
    status_path = os.path.join(case, "status")
    if status:
        with open(status_path, "w") as f:
            f.write(f"{status}\n")
    elif os.path.exists(status_path):
        os.remove(status_path)
    after_dir = os.path.join(case, "after")
    shutil.rmtree(after_dir, ignore_errors=True)
    if os.path.isdir(after_work) and os.listdir(after_work):  # a case may remove it
        shutil.copytree(after_work, after_dir)


def run(case, command, platform, recording=False):
    options = read_options(case)
    if platform in options.get("skip-on", []):
        print(f"skipped on {platform}: {', '.join(options.get('why', ['(no reason given)']))}")
        return 0

    stdin_bytes = read_bytes(os.path.join(case, "stdin"))
    want_out = read_bytes(os.path.join(case, "stdout"))
    want_err = read_bytes(os.path.join(case, "stderr"))
    want_status = int(read_bytes(os.path.join(case, "status"), b"0").strip())

    work = tempfile.mkdtemp(prefix="hv-e2e-")
    try:
        before = os.path.join(case, "before")
        if os.path.isdir(before):
            shutil.copytree(before, work, dirs_exist_ok=True)
        for setting in options.get("mode", []):
            name, mode = setting.split()
            os.chmod(os.path.join(work, name), int(mode, 8))

        env = dict(os.environ)
        env.pop("COMSPEC", None)
        for setting in options.get("env", []):
            name, _, value = setting.partition("=")
            env[name] = value.replace("{work}", work)
        if "drop-dac" in options:
            # As root, file permissions bind only without these capabilities.
            command = ["setpriv", "--bounding-set=-dac_override,-dac_read_search"] + command

        stdout_kind = options.get("stdout", ["pipe"])[0]
        stdin_kind = options.get("stdin", ["pipe"])[0]
        stderr_kind = options.get("stderr", ["pipe"])[0]
        left_typed = b""
        if stdin_kind == "tty":
            status, out, err, left_typed = run_on_terminal(command, stdin_bytes, want_out, env, work)
        else:
            stdin_file = tempfile.TemporaryFile()
            stdin_file.write(stdin_bytes)
            stdin_file.seek(0)
            stdin_arg = stdin_file if stdin_kind == "file" else subprocess.PIPE
            stdout_arg, out_path = subprocess.PIPE, None
            stderr_arg = subprocess.PIPE
            closed = []  # standard streams the program starts without
            if stdin_kind == "closed":
                stdin_arg = subprocess.DEVNULL
                closed.append(0)
            if stdout_kind == "closed":
                stdout_arg = subprocess.DEVNULL
                closed.append(1)
            if stderr_kind == "full":
                stderr_arg = open("/dev/full", "wb")
            if stdout_kind == "full":
                stdout_arg = open("/dev/full", "wb")
            elif stdout_kind == "file":
                out_path = os.path.join(tempfile.gettempdir(), f"hv-out-{os.getpid()}")
                stdout_arg = open(out_path, "wb")
            elif stdout_kind == "gone":
                reader, writer = os.pipe()
                os.close(reader)  # no reader: every write fails
                stdout_arg = writer
            proc = subprocess.Popen(command, stdin=stdin_arg, stdout=stdout_arg,
                                    stderr=stderr_arg, env=env, cwd=work,
                                    preexec_fn=(lambda: [os.close(fd) for fd in closed]) if closed else None)
            out, err = proc.communicate(stdin_bytes if stdin_arg is subprocess.PIPE else None,
                                        timeout=60)
            out, err = out or b"", err or b""
            status = proc.returncode
            if stderr_kind == "full":
                stderr_arg.close()
            if stdout_kind == "gone":
                os.close(stdout_arg)
            elif stdout_kind in ("full", "file"):
                stdout_arg.close()
            if out_path:
                out = read_bytes(out_path)
                os.remove(out_path)
            if stdout_kind in ("full", "gone"):
                out = b""
        after = snapshot(work, open_up=True)
        if recording:
            record(case, status, out, err, work)
            return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)

    want_after = {}
    after_dir = os.path.join(case, "after")
    if os.path.isdir(after_dir):
        want_after = snapshot(after_dir)

    failures = []
    if status != want_status:
        failures.append(f"exit status {status}, expected {want_status}")
    for name, got, want in (("stdout", out, want_out), ("stderr", err, want_err)):
        if got != want:
            failures.append(f"{name} differs:\n{line_diff(got, want)}")
    for name in sorted(set(after) | set(want_after)):
        got, want = after.get(name, b"<missing>"), want_after.get(name, b"<missing>")
        if got != want:
            if got is None or want is None:  # a folder against a file
                got, want = got or b"<folder>", want or b"<folder>"
            failures.append(f"working directory, {name} differs:\n{line_diff(got, want)}")
    if left_typed:
        # The shell would read it next and run it as a command.
        failures.append(f"typed input left unread on the terminal: {visible(left_typed)}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def main(argv):
    if "--" not in argv:
        print(__doc__)
        return 2
    split = argv.index("--")
    args, command = argv[1:split], argv[split + 1:]
    if os.path.exists(command[0]):
        command[0] = os.path.abspath(command[0])  # the run happens in its own folder
    platform = "linux"
    if "--platform" in args:
        platform = args[args.index("--platform") + 1]
    return run(args[0], command, platform, "--record" in args)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
