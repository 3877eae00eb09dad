#!/usr/bin/env python3
"""A web server on loopback for the update tests, serving files of a folder.

    history_server.py FOLDER [--tls CERT KEY]

Prints the port it listens on (127.0.0.1, chosen by the system) as its first line, then
serves until it is stopped. Every request is appended to FOLDER/requests.log as
"PATH if-none-match=... if-modified-since=..." with the status answered.

    /files/NAME  FOLDER/NAME with an ETag (a hash of its content) and its Last-Modified;
                 304 when If-None-Match names the current ETag (or, without it, when
                 If-Modified-Since is not older than the file); 404 when there is no file
    /cut/NAME    the headers of the whole file, half of it, then the connection closed
    /stall/NAME  the headers of the whole file, half of it, then nothing more
    /moved/NAME  a permanent redirection to /files/NAME
    /tohttp/NAME a redirection (302) to http:// at the same host and port, /files/NAME
    /padded/NAME as /files/NAME, with a header line of 110 KB before the others
    /negative/NAME as /files/NAME, announcing a Content-Length of -5
    /cr/NAME     as /files/NAME, with an ETag and a Last-Modified that hold a carriage
                 return followed by a header line of the server's choosing (X-Injected)
    /silent      the connection accepted, never answered
"""
import email.utils
import hashlib
import http.server
import os
import ssl
import sys
import threading

folder = sys.argv[1]
forever = threading.Event()
log_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def record(self, status):
        with log_lock, open(os.path.join(folder, "requests.log"), "a") as log:
            injected = self.headers.get("X-Injected")
            log.write("%s if-none-match=%s if-modified-since=%s%s -> %d\n" % (
                self.path, self.headers.get("If-None-Match", ""),
                self.headers.get("If-Modified-Since", ""),
                "" if injected is None else " injected=" + injected, status))

    def do_GET(self):
        if self.path == "/silent":
            self.record(0)
            forever.wait()
            return
        kind, _, name = self.path.lstrip("/").partition("/")
        if kind == "moved":
            self.record(301)
            self.send_response(301)
            self.send_header("Location", "/files/" + name)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if kind == "tohttp":
            self.record(302)
            self.send_response(302)
            self.send_header("Location", "http://%s/files/%s" % (self.headers.get("Host"), name))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        path = os.path.join(folder, os.path.basename(name))
        if kind not in ("files", "cut", "stall", "padded", "cr", "negative") or not os.path.isfile(path):
            self.record(404)
            self.send_error(404, "Not Found")
            return
        with open(path, "rb") as f:
            body = f.read()
        etag = '"%s"' % hashlib.sha256(body).hexdigest()[:16]
        mtime = int(os.stat(path).st_mtime)
        asked_etag = self.headers.get("If-None-Match")
        asked_date = self.headers.get("If-Modified-Since")
        fresh = False
        if asked_etag is not None:
            fresh = asked_etag == etag
        elif asked_date is not None:
            parsed = email.utils.parsedate_to_datetime(asked_date)
            fresh = parsed is not None and mtime <= parsed.timestamp()
        status = 304 if fresh and kind in ("files", "padded", "cr") else 200
        self.record(status)
        self.send_response(status)
        if kind == "padded":
            self.send_header("X-Padding", "p" * 110000)
        if kind == "cr":
            self.send_header("ETag", etag + "\rX-Injected: etag")
            self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True) + "\rX-Injected: date")
        else:
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
        if status == 304:
            self.end_headers()
            return
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Length", "-5" if kind == "negative" else str(len(body)))
        self.end_headers()
        if kind in ("files", "padded", "cr", "negative"):
            self.wfile.write(body)
            self.close_connection = kind == "negative"
            return
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        if kind == "stall":
            forever.wait()
        self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) == 5 and sys.argv[2] == "--tls":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
