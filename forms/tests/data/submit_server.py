#!/usr/bin/env python3
"""The form submission tests' server.

Binds HOST (default 127.0.0.1) on a free port, prints "PORT <n>", and
appends every request body to LOG as one JSON line (path, content type,
body in hex). It answers by path:

  /script...      an "application/vnd.fdf" reply whose Before script is
                  SCRIPT
  /text...        a "text/plain" reply that holds the same FDF
  /redirect?to=U  307 to U
  anything else   204

It stops by itself after LIFETIME seconds.
"""
import argparse
import http.server
import json
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, content_type=None, body=b"", extra=()):
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with open(self.server.log, "a") as log:
            log.write(json.dumps({"path": self.path,
                                  "type": self.headers.get("Content-Type", ""),
                                  "body": body.hex()}) + "\n")
        fdf = (b"%FDF-1.2\n1 0 obj\n<< /FDF << /JavaScript << /Before ("
               + self.server.script.encode() + b") >> >> >>\nendobj\n"
               b"trailer\n<< /Root 1 0 R >>\n%%EOF\n")
        if self.path.startswith("/script"):
            self.answer(200, "application/vnd.fdf", fdf)
        elif self.path.startswith("/text"):
            self.answer(200, "text/plain", fdf)
        elif self.path.startswith("/redirect?to="):
            self.answer(307, "text/plain", b"moved\n",
                        [("Location", self.path[len("/redirect?to="):])])
        else:
            self.answer(204)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--log", required=True)
    parser.add_argument("--script", default="app.alert(1)")
    parser.add_argument("--lifetime", type=float, default=60)
    args = parser.parse_args()
    server = http.server.HTTPServer((args.host, 0), Handler)
    server.log = args.log
    server.script = args.script
    threading.Timer(args.lifetime, server.shutdown).start()
    print("PORT %d" % server.server_port, flush=True)
    server.serve_forever()
    sys.exit(0)


if __name__ == "__main__":
    main()
