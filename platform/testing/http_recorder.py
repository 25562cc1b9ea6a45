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
  /away?to=URL       302 to URL
  anything else      204
"""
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
        elif path.startswith("/loop"):
            self.answer(302, "text/plain", b"moved\n", [("Location", here + "/loop")])
        elif path.startswith("/away?to="):
            self.answer(302, "application/vnd.fdf", b"moved\n",
                        [("Location", path[len("/away?to="):])])
        else:
            self.answer(204)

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
    args = parser.parse_args()
    server = Server((args.host, 0), Recorder)
    server.host = args.host
    server.log = args.log
    open(args.log, "w").close()
    print("PORT %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
