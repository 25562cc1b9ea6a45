#!/usr/bin/env python3
"""A stand-in for the bookstore's service in the plug-in's tests.

Binds 127.0.0.1 on a free port, prints "PORT <n>" and answers from the
catalogue file CATALOGUE, read anew for every request, so a test may change
it between requests. Every request is written to LOG as one JSON line
(method, path as it came, headers, body in hex), as http_recorder.py does.

Catalogue members (all optional):
  "lists":        {"PAGE" or "*": reply} for action getBuyBookList by its
                  "pageNum"; an object or array is sent as JSON, a string as
                  its UTF-8 bytes
  "books":        {"PRODUCT": "file"} for action getBookFile by "productId";
                  "Range: bytes=N-" answered with 206 and Content-Range
  "list_wait":    answer a list request only once the file "release" beside
                  the catalogue exists
  "list_length":  announce a list reply with this Content-Length, send the
                  reply as it is and close the connection ("list_hold": only
                  once the file "release" beside the catalogue exists)
  "range_shift":  answer a ranged request with the part that many bytes
                  further on (and its Content-Range)
  "ignore_range": answer a ranged request with 200 and the whole file
  "no_content_range": answer a ranged request with 206 but no Content-Range
  "range_part":   answer a ranged request with at most that many bytes of the
                  part, and a Content-Range that says so
  "range_length": answer a ranged request with at most that many bytes of the
                  part (and their Content-Length), but a Content-Range of the
                  whole part
  "status":       {"ACTION": N} answers that action with status N
  "no_length":    send book (and cover) bytes without Content-Length, then
                  close
  "hold_after":   send that many bytes of a book, then wait (at most 20 s)
                  until the file "release" or "release_PRODUCT" beside the
                  catalogue exists
  "trickle_after": send that many bytes of a book, then one byte every 0.2 s
                  (each resets the client's idle limit) until the file
                  "release" or "release_PRODUCT" exists (at most 20 s), then
                  the rest
  "list_trickle": send a list reply one byte every 0.2 s until the file
                  "release" exists (at most 20 s), then the rest
  "challenge":    answer every request 401 with a Basic challenge
  "proxy_login":  "USER:PASS": requests in proxy form (an absolute URL as
                  their target) get 407 with "Proxy-Authenticate: Basic"
                  until they carry that login
  "covers":       {"NAME": "file"} served under "/covers/NAME", with or
                  without a query; a missing one is 404
  "cover_length": announce the covers with this Content-Length, and close
                  their connection only once the file "release" exists
"""
import argparse
import base64
import http.server
import json
import os
import sys
import time
import urllib.parse


def load(path):
    try:
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8") or "{}")
    except (OSError, ValueError):
        return {}


class Store(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        entry = {"method": self.command, "path": self.path,
                 "headers": [[k, v] for k, v in self.headers.items()], "body": ""}
        with open(self.server.log, "a") as log:
            log.write(json.dumps(entry) + "\n")

    def answer(self, status, body=b"", content_type="text/plain", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.record()
        catalogue = load(self.server.catalogue)
        target = self.path
        if not target.startswith("/"):
            login = catalogue.get("proxy_login", "")
            expected = "Basic " + base64.b64encode(login.encode()).decode()
            if login and self.headers.get("Proxy-Authorization") != expected:
                self.answer(407, b"proxy login\n", extra=[("Proxy-Authenticate", 'Basic realm="p"')])
                return
            parts = urllib.parse.urlsplit(target)
            target = parts.path + ("?" + parts.query if parts.query else "")
        if catalogue.get("challenge"):
            self.answer(401, b"login\n", extra=[("WWW-Authenticate", 'Basic realm="store"')])
            return
        path, _, query = target.partition("?")
        if path.startswith("/covers/"):
            name = os.path.basename(path[len("/covers/"):])
            file = catalogue.get("covers", {}).get(name)
            if file and os.path.isfile(file):
                with open(file, "rb") as f:
                    data = f.read()
                if "cover_length" in catalogue:
                    self.send_response(200)
                    self.send_header("Content-Type", "image/jpeg")
                    self.send_header("Content-Length", str(catalogue["cover_length"]))
                    self.end_headers()
                    self.wfile.write(data)
                    self.wfile.flush()
                    self.wait_for_release("release")
                    self.close_connection = True
                elif catalogue.get("no_length"):
                    self.send_response(200)
                    self.send_header("Content-Type", "image/jpeg")
                    self.send_header("Connection", "close")
                    self.end_headers()
                    self.wfile.write(data)
                    self.close_connection = True
                else:
                    self.answer(200, data, "image/jpeg")
            else:
                self.answer(404, b"no cover\n")
            return
        if path != "/mobile/api.do":
            self.answer(404, b"unknown path\n")
            return
        fields = urllib.parse.parse_qs(query, keep_blank_values=True)
        action = fields.get("action", [""])[0]
        status = catalogue.get("status", {}).get(action)
        if status:
            self.answer(int(status), b"status %d\n" % int(status))
        elif action == "getBuyBookList":
            lists = catalogue.get("lists", {})
            page = fields.get("pageNum", [""])[0]
            reply = lists.get(page, lists.get("*", {"statusCode": 0, "ebookTotalNum": 0,
                                                     "ebookNum": 0, "ebookList": []}))
            body = reply.encode("utf-8") if isinstance(reply, str) else json.dumps(reply).encode()
            if catalogue.get("list_wait"):
                self.wait_for_release("release")
            announced = catalogue.get("list_length")
            if catalogue.get("list_trickle"):
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.flush()
                self.trickle(body, "release")
                return
            if announced is None:
                self.answer(200, body, "application/json")
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(announced))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
            if catalogue.get("list_hold"):
                self.wait_for_release("release")
            self.close_connection = True
        elif action == "getBookFile":
            self.book(catalogue, fields.get("productId", [""])[0])
        else:
            self.answer(400, b"unknown action\n")

    def wait_for_release(self, *names):
        """Waits (at most 20 s) until one of the files beside the catalogue exists."""
        folder = os.path.dirname(self.server.catalogue)
        files = [os.path.join(folder, name) for name in names]
        deadline = time.monotonic() + 20
        while not any(os.path.exists(f) for f in files) and time.monotonic() < deadline:
            time.sleep(0.01)

    def trickle(self, body, *names):
        """Writes body one byte every 0.2 s until one of the files beside
        the catalogue exists (at most 20 s), then the rest at once."""
        folder = os.path.dirname(self.server.catalogue)
        files = [os.path.join(folder, name) for name in names]
        deadline = time.monotonic() + 20
        sent = 0
        while (sent < len(body) and not any(os.path.exists(f) for f in files)
               and time.monotonic() < deadline):
            self.wfile.write(body[sent:sent + 1])
            self.wfile.flush()
            sent += 1
            time.sleep(0.2)
        self.wfile.write(body[sent:])

    def book(self, catalogue, product):
        file = catalogue.get("books", {}).get(product)
        if not file or not os.path.isfile(file):
            self.answer(404, b"no such book\n")
            return
        with open(file, "rb") as f:
            data = f.read()
        start = 0
        ranged = self.headers.get("Range", "")
        status = 200
        extra = []
        if ranged.startswith("bytes=") and not catalogue.get("ignore_range"):
            first = ranged[len("bytes="):].split("-")[0]
            start = int(first) if first.isdigit() else 0
            start += catalogue.get("range_shift", 0)
            if start >= len(data) and data:
                self.answer(416, b"", extra=[("Content-Range", "bytes */%d" % len(data))])
                return
            status = 206
            end = len(data) - 1
            if catalogue.get("range_part"):
                end = min(end, start + catalogue["range_part"] - 1)
            if not catalogue.get("no_content_range"):
                extra.append(("Content-Range", "bytes %d-%d/%d" % (start, end, len(data))))
            body = data[start:end + 1]
            if catalogue.get("range_length"):
                body = body[:catalogue["range_length"]]
        else:
            body = data[start:]
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        for name, value in extra:
            self.send_header(name, value)
        if catalogue.get("no_length"):
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        hold = catalogue.get("hold_after")
        trickle = catalogue.get("trickle_after")
        if trickle is not None and trickle < len(body):
            self.wfile.write(body[:trickle])
            self.wfile.flush()
            self.trickle(body[trickle:], "release", "release_" + product)
            return
        if hold is not None and hold < len(body):
            self.wfile.write(body[:hold])
            self.wfile.flush()
            self.wait_for_release("release", "release_" + product)
            body = body[hold:]
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client closing its connection early is no error here


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--catalogue", required=True)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Store)
    server.log = args.log
    server.catalogue = args.catalogue
    open(args.log, "w").close()
    print("PORT %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
