"""The start-up the loopback stand-ins for web services share, for the end-to-end runs.

A stand-in subclasses QuietHandler, answers with reply(), and ends with serve(), which
listens on 127.0.0.1 at a free port and writes the port to the given file (whole, through a
rename, so the script that waits for it never reads half a number). The scripts run the
stand-ins with python3 -B, so importing this writes nothing into the source tree.
"""
import http.server
import os


class QuietHandler(http.server.BaseHTTPRequestHandler):
    """A request handler that keeps the run's output free of its access log."""

    def reply(self, status, content_type, body):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def serve(port_file, handler):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with open(port_file + ".tmp", "w", encoding="utf-8") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".tmp", port_file)
    server.serve_forever()
