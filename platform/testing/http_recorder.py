#!/usr/bin/env python3
"""A recording HTTP server for the submission tests.

Binds HOST (default 127.0.0.1) on a free port, prints "PORT <n>" and then
answers by path, writing every request it received as one JSON line to LOG
(method, path, headers, body in hex):

  /fdf...            an "application/vnd.fdf" reply of 1234 bytes
  /text...           a "text/plain" reply
  /auth...           401 with a Basic challenge unless the request carries
                     the login alice:secret, then as /fdf
  /same...           302 to /fdf on this server
  /loop...           302 to /loop on this server, forever
  /slowloop          302 to /slowloop on this server, forever, each answer
                     taking 0.6 s (a header line every 0.2 s)
  /away?to=URL       302 to URL
  /reply/NAME        200 with the file NAME of the --replies folder as body
                     ("application/json"; 404 when there is none)
  /status/N          status N with a short body
  /nolength          200 whose body ends with the connection
  /chunked           200 in chunked transfer encoding
  /empty             200 with Content-Length 0
  /short             200 announcing 100 bytes, sending 10, then closing
  /huge              200 announcing 20 MiB, sending 10, then closing
  /stalled           200 announcing 100 bytes, sending 10, then silent until
                     the --release file exists (at most 10 s), then closing
  /trickle           200 announcing 100000 bytes, sending one every 0.2 s
                     (so the client's idle limit never runs out) until the
                     --release file exists or the client goes (at most
                     20 s), then closing; typed "application/vnd.fdf"
                     when the path ends in ".fdf"
  /held/REST         recorded at once, then answered as /REST once the file
                     given by --release exists (at most 20 s later; at once
                     without --release), so a
                     test sees its request in flight for as long as it needs
  anything else      204

A request in proxy form (an absolute URL as its target) is routed by the
URL's path and recorded with the target as it came. With --proxy-login
USER:PASS such a request is answered 407 with a Basic challenge until it
carries that login in "Proxy-Authorization".
"""
import os
import time
import urllib.parse
import argparse
import base64
import http.server
import json
import sys

FDF_LENGTH = 1234


def fdf_body():
    head = b"%FDF-1.2\n1 0 obj<</FDF<</F(a.pdf)>>>>endobj\ntrailer<</Root 1 0 R>>\n"
    body = head + bytes((i * 7) % 251 for i in range(FDF_LENGTH - len(head) - 6)) + b"%%EOF\n"
    assert len(body) == FDF_LENGTH
    return body


class Recorder(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": body.hex(),
        }
        with open(self.server.log, "a") as log:
            log.write(json.dumps(entry) + "\n")

    def answer(self, status, content_type=None, body=b"", extra=()):
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        self.record(body)
        here = "http://%s:%d" % (self.server.host, self.server.server_port)
        path = self.path
        if not path.startswith("/"):
            parts = urllib.parse.urlsplit(path)
            path = parts.path + ("?" + parts.query if parts.query else "")
            login = self.server.proxy_login
            if login and self.headers.get("Proxy-Authorization") != \
                    "Basic " + base64.b64encode(login.encode()).decode():
                self.answer(407, "text/plain", b"proxy login\n",
                            [("Proxy-Authenticate", 'Basic realm="proxy"')])
                return
        if path.startswith("/held/"):
            self.hold()
            path = path[len("/held"):]
        if path.startswith("/fdf"):
            self.answer(200, "application/vnd.fdf", fdf_body())
        elif path.startswith("/text"):
            self.answer(200, "text/plain", b"plain text reply\n")
        elif path.startswith("/auth"):
            login = "Basic " + base64.b64encode(b"alice:secret").decode()
            if self.headers.get("Authorization") == login:
                self.answer(200, "application/vnd.fdf", fdf_body())
            else:
                self.answer(401, "text/plain", b"login\n",
                            [("WWW-Authenticate", 'Basic realm="forms"')])
        elif path.startswith("/same"):
            self.answer(302, "text/plain", b"moved\n", [("Location", here + "/fdf")])
        elif path.startswith("/slowloop"):
            self.wfile.write(b"HTTP/1.1 302 Found\r\n")
            for _ in range(3):
                self.wfile.flush()
                time.sleep(0.2)
                self.wfile.write(b"X-Wait: 1\r\n")
            self.raw(b"Location: " + here.encode() + b"/slowloop\r\nContent-Length: 0\r\n"
                     b"Connection: close\r\n\r\n")
        elif path.startswith("/loop"):
            self.answer(302, "text/plain", b"moved\n", [("Location", here + "/loop")])
        elif path.startswith("/away?to="):
            self.answer(302, "application/vnd.fdf", b"moved\n",
                        [("Location", path[len("/away?to="):])])
        elif path.startswith("/reply/"):
            name = os.path.basename(path[len("/reply/"):].split("?")[0])
            folder = self.server.replies
            file = os.path.join(folder, name) if folder and name else None
            if file and os.path.isfile(file):
                with open(file, "rb") as reply:
                    self.answer(200, "application/json", reply.read())
            else:
                self.answer(404, "text/plain", b"no reply\n")
        elif path.startswith("/status/"):
            self.answer(int(path[len("/status/"):].split("?")[0]), "text/plain", b"status\n")
        elif path.startswith("/nolength"):
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n"
                     b"{\"a\":\"1\"}")
        elif path.startswith("/chunked"):
            self.raw(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                     b"9\r\n{\"a\":\"1\"}\r\n0\r\n\r\n")
        elif path.startswith("/empty"):
            self.answer(200, "application/json")
        elif path.startswith("/short"):
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n"
                     b"{\"a\":\"1\"}\n", linger=0.2)
        elif path.startswith("/stalled"):
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n"
                             b"{\"a\":\"1\"}\n")
            self.wfile.flush()
            release = self.server.release
            end = time.monotonic() + 10
            while not (release and os.path.exists(release)) and time.monotonic() < end:
                time.sleep(0.01)
            self.close_connection = True
        elif path.startswith("/trickle"):
            typed = b"Content-Type: application/vnd.fdf\r\n" \
                if path.split("?")[0].endswith(".fdf") else b""
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n" + typed +
                             b"Connection: close\r\n\r\n")
            self.wfile.flush()
            release = self.server.release
            end = time.monotonic() + 20
            while not (release and os.path.exists(release)) and time.monotonic() < end:
                self.wfile.write(b"t")
                self.wfile.flush()
                time.sleep(0.2)
            self.close_connection = True
        elif path.startswith("/huge"):
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                     b"{\"a\":\"1\"}\n" % (20 * 1024 * 1024), linger=0.2)
        else:
            self.answer(204)

    def hold(self):
        """Waits until the release file exists; bounded, so a test that
        never releases fails on its answer instead of hanging."""
        release = self.server.release
        end = time.monotonic() + 20
        while release and not os.path.exists(release) and time.monotonic() < end:
            time.sleep(0.01)

    def raw(self, reply, linger=0.0):
        """Writes a reply as it stands and closes the connection, after
        linger seconds (a client then has the headers before the end)."""
        self.wfile.write(reply)
        self.wfile.flush()
        if linger:
            time.sleep(linger)
        self.close_connection = True

    do_GET = handle_any
    do_POST = handle_any
    do_PUT = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client closing its kept-alive connection is no error here


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--log", required=True)
    parser.add_argument("--replies", default="")
    parser.add_argument("--proxy-login", default="")
    parser.add_argument("--release", default="")
    args = parser.parse_args()
    server = Server((args.host, 0), Recorder)
    server.host = args.host
    server.log = args.log
    server.replies = args.replies
    server.proxy_login = args.proxy_login
    server.release = args.release
    open(args.log, "w").close()
    if args.release and os.path.exists(args.release):
        os.remove(args.release)  # left by an earlier run
    print("PORT %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
