#!/usr/bin/env python3
"""Serves the web build (build/web) to a browser the way a real host would: the brotli or gzip copy
of a file when the browser takes it (Content-Encoding), the MIME types a browser insists on
(application/wasm for streaming compilation, application/manifest+json for installing), and
revalidation on every load so a new build is seen at once (the service worker keeps the offline
copy). Each answer carries its bytes' tag (ETag), so a revalidation of an unchanged file (the
service worker filling its cache with what the page has just fetched) is a 304 without a body. Loopback only unless told otherwise:

    python3 web/serve.py [--dir build/web] [--port 8000] [--bind 0.0.0.0]

--bind 0.0.0.0 lets a phone on the same network open http://THIS-MACHINE:8000/. Port 0 picks a
free port. The first line printed is "serving DIR on http://HOST:PORT/"; a port already in use is
an error (exit 1), never another server's page.
"""
import argparse
import hashlib
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
PAGE = "tetherblade.html"


class Handler(http.server.BaseHTTPRequestHandler):
    # HTTP/1.1: a browser revalidates by ETag only with a 1.1 answer (and keeps the connection).
    protocol_version = "HTTP/1.1"
    root = "."
    page = PAGE
    quiet = False

    def do_GET(self):
        self.send(body=True)

    def do_HEAD(self):
        self.send(body=False)

    def send(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == "/":
            path = "/" + self.page
        parts = [p for p in path.split("/") if p]
        if any(p in ("..", ".") or p.startswith(".") for p in parts):
            return self.send_error(404)
        file = os.path.join(self.root, *parts)
        if not os.path.isfile(file):
            return self.send_error(404)
        kind = TYPES.get(os.path.splitext(file)[1], "application/octet-stream")
        accepted = [e.strip().split(";")[0] for e in self.headers.get("Accept-Encoding", "").split(",")]
        encoding = None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(file + suffix):
                encoding, file = name, file + suffix
                break
        with open(file, "rb") as f:
            data = f.read()
        tag = '"%s"' % hashlib.sha256(data).hexdigest()[:32]
        unchanged = tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", kind)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if unchanged:
            self.end_headers()
            return
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("serve: %s %s\n" % (self.address_string(), fmt % args))


def main():
    parser = argparse.ArgumentParser(description="Serve the web build.")
    parser.add_argument("--dir", default="build/web")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--page", default=PAGE, help="the file served for / (the figures' baseline page: baseline.html)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, args.page)):
        sys.exit("serve: %s has no %s; build it with ./dev web" % (args.dir, args.page))
    Handler.root = os.path.abspath(args.dir)
    Handler.page = args.page
    Handler.quiet = args.quiet
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    except OSError as e:
        sys.exit("serve: cannot listen on %s:%d: %s" % (args.bind, args.port, e.strerror or e))
    host, port = server.server_address[:2]
    print("serving %s on http://%s:%d/" % (args.dir, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
