"""Small HTTP server for the Http tests: binds 127.0.0.1 on a free port and prints the port."""
import collections
import gzip
import http.server
import os
import sys
import time

ROOT = sys.argv[1]
HITS = collections.Counter()
GZIP_BOMB = b""


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, headers=()):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def stream(self, size):
        # No Content-Length: the client learns the size only while reading.
        self.close_connection = True
        self.send_response(200)
        self.send_header("Connection", "close")
        self.end_headers()
        chunk = b"s" * 65536
        while size > 0:
            self.wfile.write(chunk[: min(size, len(chunk))])
            size -= len(chunk)

    def do_GET(self):
        HITS[self.path] += 1
        parts = self.path.strip("/").split("/")
        if parts[0] == "hits" and len(parts) == 2:  # how often /files/<name> was asked for
            self.reply(200, str(HITS["/files/" + parts[1]]).encode())
        elif parts == ["hello"]:
            self.reply(200, "hello, pop!".encode())
        elif parts == ["missing"]:
            self.reply(404, b"no such board")
        elif parts == ["slow"]:
            time.sleep(2)
            self.reply(200, b"worth the wait")
        elif parts[0] == "bytes":
            self.reply(200, b"b" * int(parts[1]))
        elif parts[0] == "stream":
            self.stream(int(parts[1]))
        elif parts[0] == "redirect":
            hops = int(parts[1])
            target = "/hello" if hops <= 1 else "/redirect/%d" % (hops - 1)
            self.reply(302, b"", [("Location", target)])
        elif parts == ["empty"]:
            self.reply(200, b"")
        elif parts == ["binary"]:
            self.reply(200, bytes(range(256)) * 16)
        elif parts == ["gzip-bomb"]:  # 16 MB of zeros in a few kilobytes, made quickly even on a busy machine
            global GZIP_BOMB
            GZIP_BOMB = GZIP_BOMB or gzip.compress(b"\0" * (16 << 20), 6)
            self.reply(200, GZIP_BOMB, [("Content-Encoding", "gzip")])
        elif parts == ["drip"]:  # one byte a second of a promised hundred
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            for _ in range(100):
                self.wfile.write(b"d")
                self.wfile.flush()
                time.sleep(1)
        elif parts == ["never"]:  # takes the request and never answers
            time.sleep(120)
        elif parts[0] == "status" and len(parts) == 2:
            self.reply(int(parts[1]), b"server trouble")
        elif parts == ["loop"]:
            self.reply(302, b"", [("Location", "/loop")])
        elif parts == ["to-file"]:
            self.reply(302, b"", [("Location", "file:///etc/hostname")])
        elif parts[0] == "files" and len(parts) == 2 and os.path.isfile(os.path.join(ROOT, parts[1])):
            with open(os.path.join(ROOT, parts[1]), "rb") as f:
                self.reply(200, f.read())
        else:
            self.reply(404, b"unknown path")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):  # clients cutting off is expected
            super().handle_error(request, client_address)


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
