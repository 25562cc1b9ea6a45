# Serves the tests' Python runs from one interpreter.
#
# A test program starts this server when the first of its python3 runs
# connects (pyserve_launch.cpp); the runs reach it through the python3 of the
# build's test-bin (pyserve_client.cpp). The server imports the peers the
# tests use most once, and forks a worker for each run. The worker takes the
# caller's descriptors, folder, umask, environment and signal state, runs the
# code as __main__ and ends as a fresh interpreter would: the same exit
# status, traceback, atexit handlers and flushed files. A run this
# interpreter could not stand in for (another locale, other PYTHON*
# variables, other limits) is declined, and the client starts
# /usr/bin/python3 itself.
#
#   /usr/bin/python3 pyserve_server.py LISTENING-FD
#
# Messages are framed as "PYS1", a little-endian length and NUL-separated
# fields; the answers are lines: "D" (declined), "P PID" with the worker's
# pidfd attached, and "X e CODE" or "X s SIGNAL" when it ended.

import atexit
import builtins
import fcntl
import gc
import importlib.machinery
import io
import os
import resource
import select
import signal
import socket
import struct
import sys
import time
import types

# The modules the tests' scripts import most: each run of a fresh
# interpreter paid for them again (pikepdf alone is some 0.13 s).
PRELOAD = (
    "pikepdf",
    "PIL.Image",
    "lxml.etree",
    "fontTools.ttLib",
    "reportlab.pdfgen.canvas",
    "reportlab.lib.pagesizes",
    "json",
    "zlib",
    "subprocess",
    "tempfile",
    "shutil",
    "pathlib",
    "hashlib",
    "base64",
    "xml.etree.ElementTree",
    "datetime",
    "random",
)

MAGIC = b"PYS1"
HEADER = struct.Struct("<4sI")
MAX_REQUEST = 64 << 20
MAX_FDS = 253


def read_startup_environment():
    """The environment this interpreter was started with, before start-up
    changed any of it (the locale coercion adds LC_CTYPE)."""
    with open("/proc/self/environ", "rb") as f:
        block = f.read()
    env = {}
    for entry in block.split(b"\0"):
        key, sep, value = entry.partition(b"=")
        if sep:
            env.setdefault(key, value)
    return env


STARTUP_ENV = read_startup_environment()
# What start-up added to or changed in the environment; a worker adds the
# same to its caller's, as a fresh interpreter started with it would.
STARTUP_CHANGES = {k: v for k, v in os.environb.items() if STARTUP_ENV.get(k) != v}
STARTUP_REMOVED = [k for k in STARTUP_ENV if k not in os.environb]


def start_up_variables(env):
    """The variables that the interpreter reads while it starts."""
    return {
        k: v for k, v in env.items()
        if k.startswith(b"PYTHON") or k in (b"LC_ALL", b"LC_CTYPE", b"LANG")
    }


def user_site(env):
    home = env.get(b"HOME")
    if home is None:
        return None
    return os.path.join(os.fsdecode(home), ".local", "lib",
                        "python%d.%d" % sys.version_info[:2], "site-packages")


STARTUP_KEY = start_up_variables(STARTUP_ENV)
STARTUP_USER_SITE = user_site(STARTUP_ENV)


def read_limits():
    limits = {}
    for r in range(64):
        try:
            limits[r] = resource.getrlimit(r)
        except (ValueError, OSError):
            break
    return limits


STARTUP_LIMITS = read_limits()
# How start-up made the standard streams.
BUFFERED_STDIO = not sys.__stdout__.write_through if sys.__stdout__ else True
STDIO_ENCODING = sys.__stdout__.encoding if sys.__stdout__ else "utf-8"
STDIO_ERRORS = sys.__stdout__.errors if sys.__stdout__ else "strict"


class Request:
    def __init__(self, payload, fds):
        fields = payload.split(b"\0")
        pos = 0

        def take():
            nonlocal pos
            pos += 1
            return fields[pos - 1]

        def take_list():
            return [take() for _ in range(int(take()))]

        self.mode = take()  # b"c" (-c CODE) or b"s" (a script)
        self.argv = [os.fsdecode(a) for a in take_list()]
        self.umask = int(take())
        self.env = {}
        for entry in take_list():
            key, _, value = entry.partition(b"=")
            self.env.setdefault(key, value)
        self.env_order = list(self.env)
        self.targets = [int(t) for t in take_list()]
        self.ignored = [int(s) for s in take_list()]
        self.blocked = [int(s) for s in take_list()]
        self.limits = [tuple(int(v) for v in l.split(b":")) for l in take_list()]
        self.cwd_fd = fds[0]
        self.fds = fds[1:]
        if len(self.fds) != len(self.targets) or not self.argv:
            raise ValueError("malformed request")

    def refusal(self):
        """Why this interpreter cannot stand in for a fresh one, or None."""
        if start_up_variables(self.env) != STARTUP_KEY:
            return "start-up variables"
        if any(STARTUP_LIMITS.get(r) != (soft, hard) for r, soft, hard in self.limits):
            return "limits"
        site = user_site(self.env)
        if site != STARTUP_USER_SITE and (os.path.isdir(site or "") or
                                          os.path.isdir(STARTUP_USER_SITE or "")):
            return "user site"
        return None


def receive_request(conn):
    data, fds, _, _ = socket.recv_fds(conn, 1 << 16, MAX_FDS + 1)
    try:
        while len(data) < HEADER.size:
            more = conn.recv(HEADER.size - len(data))
            if not more:
                raise ValueError("short request")
            data += more
        magic, length = HEADER.unpack_from(data)
        if magic != MAGIC or length > MAX_REQUEST:
            raise ValueError("bad request")
        chunks = [data[HEADER.size:]]
        have = len(chunks[0])
        while have < length:
            more = conn.recv(min(1 << 20, length - have))
            if not more:
                raise ValueError("short request")
            chunks.append(more)
            have += len(more)
        return Request(b"".join(chunks), fds)
    except BaseException:
        for fd in fds:
            os.close(fd)
        raise


class Run:
    """A worker and the connection of the client that waits for it."""

    def __init__(self, conn, pid, pidfd):
        self.conn = conn
        self.pid = pid
        self.pidfd = pidfd
        self.reaped = False


class Stop(Exception):
    pass


def stop(signum, frame):
    raise Stop()


def send(conn, text, fds=()):
    try:
        if fds:
            socket.send_fds(conn, [text.encode()], list(fds))
        else:
            conn.sendall(text.encode())
        return True
    except OSError:
        return False  # the client is gone; its worker is ended when that is seen


def status_line(wait_status):
    if os.WIFSIGNALED(wait_status):
        return "X s %d\n" % os.WTERMSIG(wait_status)
    return "X e %d\n" % os.waitstatus_to_exitcode(wait_status)


def serve(listener):
    """Answers requests until told to stop. Returns in a worker, with what
    it is to run."""
    poller = select.poll()
    poller.register(listener, select.POLLIN)
    by_pidfd = {}
    by_conn = {}

    def finish(run):
        poller.unregister(run.pidfd)
        del by_pidfd[run.pidfd]
        os.close(run.pidfd)
        if run.conn.fileno() in by_conn:
            poller.unregister(run.conn)
            del by_conn[run.conn.fileno()]
        run.conn.close()

    try:
        while True:
            for fd, events in poller.poll():
                if fd == listener.fileno():
                    job = accept(listener, poller, by_pidfd, by_conn)
                    if job is not None:
                        return job
                elif fd in by_pidfd:
                    run = by_pidfd[fd]
                    _, wait_status = os.waitpid(run.pid, 0)
                    run.reaped = True
                    send(run.conn, status_line(wait_status))
                    finish(run)
                elif fd in by_conn:
                    run = by_conn[fd]
                    try:
                        gone = not run.conn.recv(64)
                    except OSError:
                        gone = True
                    if gone:
                        # The client was killed by a signal it cannot pass on
                        # (SIGKILL): its interpreter ends with it.
                        poller.unregister(run.conn)
                        del by_conn[fd]
                        if not run.reaped:
                            try:
                                signal.pidfd_send_signal(run.pidfd, signal.SIGKILL)
                            except OSError:
                                pass
    except Stop:
        # The test program is ending: the workers that have ended are reaped,
        # so their time is counted with the program's. One still running is
        # left to end on its own, as a fresh interpreter would be.
        for run in list(by_pidfd.values()):
            try:
                os.waitpid(run.pid, os.WNOHANG)
            except ChildProcessError:
                pass
        os._exit(0)


def accept(listener, poller, by_pidfd, by_conn):
    try:
        conn, _ = listener.accept()
    except OSError:
        return None
    conn.setblocking(True)
    _, uid, _ = struct.unpack("3i", conn.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED,
                                                    struct.calcsize("3i")))
    if uid != os.getuid():
        conn.close()
        return None
    try:
        conn.settimeout(10)  # a client sends its request at once
        request = receive_request(conn)
        conn.settimeout(None)
    except (OSError, ValueError):
        conn.close()
        return None
    if request.refusal() is not None:
        for fd in [request.cwd_fd] + request.fds:
            os.close(fd)
        send(conn, "D\n")
        conn.close()
        return None
    go_read, go_write = os.pipe()
    # Until the worker has the caller's handlers, a signal the client passes
    # on waits; and the server's own handler must not run in the worker.
    saved_mask = signal.pthread_sigmask(signal.SIG_BLOCK, signal.valid_signals())
    try:
        pid = os.fork()
    except OSError:
        pid = -1
    if pid != 0:
        signal.pthread_sigmask(signal.SIG_SETMASK, saved_mask)
    if pid < 0:
        for fd in [request.cwd_fd, go_read, go_write] + request.fds:
            os.close(fd)
        send(conn, "D\n")
        conn.close()
        return None
    if pid == 0:
        os.close(go_write)
        # The others' connections and workers are no business of this one.
        others = [r.conn for r in by_conn.values()] + [r.conn for r in by_pidfd.values()]
        for other in others:
            other.detach()
        for other in by_pidfd:
            os.close(other)
        listener.detach()
        return request, conn.detach(), go_read
    os.close(go_read)
    for fd in [request.cwd_fd] + request.fds:
        os.close(fd)
    pidfd = os.pidfd_open(pid)
    run = Run(conn, pid, pidfd)
    by_pidfd[pidfd] = run
    by_conn[conn.fileno()] = run
    poller.register(pidfd, select.POLLIN)
    poller.register(conn, select.POLLIN)
    if send(conn, "P %d\n" % pid, [pidfd]):
        os.write(go_write, b"g")
    os.close(go_write)
    return None


# ---- the worker ----

def open_fds():
    return [int(name) for name in os.listdir("/proc/self/fd")]


def take_descriptors(request, conn_fd):
    """Puts the caller's descriptors at their numbers, closes the rest, and
    keeps the connection out of the way. Returns the connection's number."""
    top = max(open_fds() + request.targets + [2]) + 1
    moved = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, top) for fd in request.fds]
    conn = fcntl.fcntl(conn_fd, fcntl.F_DUPFD_CLOEXEC, top)
    os.fchdir(request.cwd_fd)
    keep = set(moved) | {conn}
    for fd in open_fds():
        if fd not in keep:
            try:
                os.close(fd)
            except OSError:
                pass  # the listing's own descriptor
    for target, fd in zip(request.targets, moved):
        os.dup2(fd, target, inheritable=True)
    for fd in moved:
        os.close(fd)
    return conn


def make_stream(fd, write):
    """A standard stream as start-up makes it."""
    try:
        os.fstat(fd)
    except OSError:
        return None
    buffering = -1 if (BUFFERED_STDIO or not write) else 0
    binary = io.open(fd, "wb" if write else "rb", buffering, closefd=False)
    raw = binary.raw if buffering else binary
    raw.name = ("<stdin>", "<stdout>", "<stderr>")[fd]
    line_buffering = BUFFERED_STDIO and (raw.isatty() or fd == 2)
    errors = "backslashreplace" if fd == 2 else STDIO_ERRORS
    stream = io.TextIOWrapper(binary, STDIO_ENCODING, errors, "\n", line_buffering,
                              not BUFFERED_STDIO)
    stream.mode = "w" if write else "r"
    return stream


def take_streams():
    sys.stdin = sys.__stdin__ = make_stream(0, False)
    sys.stdout = sys.__stdout__ = make_stream(1, True)
    sys.stderr = sys.__stderr__ = make_stream(2, True)


def take_signals(request):
    for signum in signal.valid_signals():
        if signum in (signal.SIGKILL, signal.SIGSTOP):
            continue
        # Start-up leaves an ignored signal ignored, ignores SIGPIPE and
        # SIGXFSZ, and makes SIGINT raise KeyboardInterrupt.
        if signum in request.ignored or signum in (signal.SIGPIPE, signal.SIGXFSZ):
            handler = signal.SIG_IGN
        elif signum == signal.SIGINT:
            handler = signal.default_int_handler
        else:
            handler = signal.SIG_DFL
        try:
            signal.signal(signum, handler)
        except (OSError, ValueError):
            pass
    signal.pthread_sigmask(signal.SIG_SETMASK, request.blocked)


def take_environment(request):
    env = request.env
    for key in STARTUP_REMOVED:
        env.pop(key, None)
    env.update(STARTUP_CHANGES)
    os.environb.clear()
    os.environb.update(env)
    time.tzset()
    if "tempfile" in sys.modules:
        sys.modules["tempfile"].tempdir = None


def main_module(request):
    main = types.ModuleType("__main__")
    main.__package__ = None
    if request.mode == b"c":
        main.__loader__ = importlib.machinery.BuiltinImporter
    main.__spec__ = None
    main.__annotations__ = {}
    main.__builtins__ = builtins
    return main


def print_exception(exc, tb):
    exc.__traceback__ = tb
    sys.last_type, sys.last_value, sys.last_traceback = type(exc), exc, tb
    try:
        sys.excepthook(type(exc), exc, tb)
    except BaseException as hook_error:
        sys.__excepthook__(type(hook_error), hook_error, hook_error.__traceback__)


def exit_code(code):
    """The exit status a SystemExit carrying CODE gives."""
    if code is None:
        return 0
    if isinstance(code, int):
        if -(1 << 63) <= code < (1 << 63):
            return code & 0xFF
        return 255
    try:
        if sys.stderr is not None:
            sys.stderr.write(str(code) + "\n")
    except BaseException:
        pass
    return 1


class Outcome:
    def __init__(self):
        self.code = 0
        self.interrupted = False


def run_main(request, main, outcome):
    """Runs the caller's code; what a fresh interpreter prints for an
    exception that ends it is printed, and its status kept."""
    if request.mode == b"c":
        source, filename = request.argv[1], "<string>"  # argv is ["-c", CODE, ...]
        sys.argv = ["-c"] + request.argv[2:]
        sys.path[0] = ""
    else:
        filename = os.path.join(os.getcwd(), request.argv[0])
        sys.argv = list(request.argv)
        sys.path[0] = os.path.dirname(os.path.realpath(request.argv[0]))
        main.__file__ = filename
        main.__cached__ = None
        main.__loader__ = importlib.machinery.SourceFileLoader("__main__", filename)
        try:
            with open(filename, "rb") as f:
                source = f.read()
        except OSError as e:
            sys.stderr.write("%s: can't open file %r: [Errno %d] %s\n" %
                             (sys.executable, filename, e.errno, e.strerror))
            outcome.code = 2
            return None
    sys.orig_argv = [sys.executable] + request.argv
    try:
        code = compile(source, filename, "exec", dont_inherit=True)
    except SyntaxError as e:
        print_exception(e, None)
        outcome.code = 1
        return None
    except (ValueError, MemoryError) as e:
        print_exception(e, None)
        outcome.code = 1
        return None
    return code


def failed(exc, outcome):
    if isinstance(exc, SystemExit):
        outcome.code = exit_code(exc.code)
        return
    # The first entry is the frame that ran the code, which a fresh
    # interpreter does not have.
    tb = exc.__traceback__.tb_next if exc.__traceback__ else None
    print_exception(exc, tb)
    outcome.code = 1
    outcome.interrupted = isinstance(exc, KeyboardInterrupt)


def flush_standard_streams(outcome):
    """A stream that cannot be flushed makes the status 120; one of stdout
    is reported on stderr."""
    for name in ("stdout", "stderr"):
        stream = getattr(sys, name, None)
        try:
            if stream is None or stream.closed:
                continue
        except Exception:
            continue
        try:
            stream.flush()
        except Exception as e:
            outcome.code = 120
            if name == "stdout":
                try:
                    sys.stderr.write("Exception ignored in: %r\n%s: %s\n" %
                                     (stream, type(e).__name__, e))
                    sys.stderr.flush()
                except BaseException:
                    pass


def clear_module(module):
    """Drops a module's names as finalisation does: private ones first."""
    names = module.__dict__
    for pass_private in (True, False):
        for key in list(names):
            if key == "__builtins__" or not isinstance(key, str):
                continue
            if (key.startswith("_") and not key.startswith("__")) == pass_private:
                names[key] = None


def tell_client(conn, text):
    """Tells the client how the worker ends, where the connection is still
    where the worker left it (the run may have closed it and reused its
    number)."""
    try:
        st = os.fstat(conn.fd)
        if (st.st_dev, st.st_ino) == conn.identity:
            os.write(conn.fd, text)
    except OSError:
        pass


def finish(outcome, preloaded, conn, worker_pid):
    """Ends the process as the end of a fresh interpreter does."""
    try:
        if "threading" in sys.modules:
            sys.modules["threading"]._shutdown()
    except BaseException:
        pass
    try:
        atexit._run_exitfuncs()
    except BaseException:
        pass
    flush_standard_streams(outcome)
    # Files left open in the run's modules are flushed and closed as their
    # names go.
    try:
        gc.collect()
        runs = [sys.modules.get("__main__")]
        runs += [m for name, m in list(sys.modules.items()) if name not in preloaded]
        for module in runs:
            if isinstance(module, types.ModuleType) and module.__dict__ is not globals():
                clear_module(module)
        gc.collect()
    except BaseException:
        pass
    flush_standard_streams(outcome)
    if outcome.interrupted:
        # A fresh interpreter ended by Ctrl-C ends by the signal.
        signal.signal(signal.SIGINT, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_UNBLOCK, [signal.SIGINT])
        if os.getpid() == worker_pid:
            tell_client(conn, b"X s %d\n" % signal.SIGINT)
        os.kill(os.getpid(), signal.SIGINT)
        outcome.code = 130
    if os.getpid() == worker_pid:
        tell_client(conn, b"X e %d\n" % outcome.code)
    os._exit(outcome.code)


def prepare_worker(request, conn_fd, go_read):
    # Signals first: the server's handlers are not the caller's.
    take_signals(request)
    # The client must know the worker before it runs: a client that never
    # heard of it would run the code itself.
    if os.read(go_read, 1) != b"g":
        os._exit(0)
    os.close(go_read)
    conn = types.SimpleNamespace(fd=take_descriptors(request, conn_fd))
    st = os.fstat(conn.fd)
    conn.identity = (st.st_dev, st.st_ino)
    os.umask(request.umask)
    take_environment(request)
    take_streams()
    worker_pid = os.getpid()

    def forked():
        # A process the run forks is no worker: it says nothing to the client.
        try:
            st = os.fstat(conn.fd)
            if (st.st_dev, st.st_ino) == conn.identity:
                os.close(conn.fd)
        except OSError:
            pass

    os.register_at_fork(after_in_child=forked)
    return conn, worker_pid


def preload():
    for name in PRELOAD:
        try:
            __import__(name)
        except Exception:
            pass  # not installed: a run that needs it fails as it would alone


def start_server():
    listener = socket.socket(fileno=int(sys.argv[1]))
    listener.set_inheritable(False)
    # Output of the server itself would land in the test program's.
    devnull = os.open(os.devnull, os.O_RDWR)
    os.dup2(devnull, 1)
    os.close(devnull)
    preload()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    # The workers leave the preloaded objects to the parent: collecting them
    # in each worker would cost time and copy their pages.
    gc.freeze()
    return serve(listener)


if __name__ == "__main__":
    # The run's __main__ takes this module's place in sys.modules.
    SERVER_MODULE = sys.modules["__main__"]
    REQUEST, CONN_FD, GO_READ = start_server()
    PRELOADED = set(sys.modules)
    OUTCOME = Outcome()
    CONN, WORKER = prepare_worker(REQUEST, CONN_FD, GO_READ)
    MAIN = main_module(REQUEST)
    sys.modules["__main__"] = MAIN
    CODE = run_main(REQUEST, MAIN, OUTCOME)
    if CODE is not None:
        try:
            exec(CODE, MAIN.__dict__)
        except BaseException as e:
            failed(e, OUTCOME)
            del e
    finish(OUTCOME, PRELOADED, CONN, WORKER)
