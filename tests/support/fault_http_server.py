"""Python's http.server on 127.0.0.1 (a free port, printed as http.server prints it), serving a
folder, where the paths named in the folder's _faults.json answer as told instead:
  {"/path": {"status": 500}}                 an error page with that status
  {"/path": {"trickle": 0.2, "bytes": 400}}  200 with a body sent one byte every 0.2 s
  {"/path": {"reset": 40}}                   200 announcing the file's length, the first 40 bytes
                                             of it, then the connection reset (RST)
  {"/path": {"endless": true}}               200 with no length and a body that never ends
Every request is logged to stdout, one line each."""
import http.server
import json
import os
import socket
import struct
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def faults(self):
        try:
            with open(os.path.join(self.directory, "_faults.json")) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def do_GET(self):
        fault = self.faults().get(self.path.split("?")[0])
        if fault and "status" in fault:
            self.send_error(int(fault["status"]))
        elif fault and "trickle" in fault:
            body = b"x" * int(fault.get("bytes", 400))
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(float(fault["trickle"]))
            except OSError:
                pass
        elif fault and "reset" in fault:
            try:
                with open(os.path.join(self.directory, self.path.lstrip("/").split("?")[0]), "rb") as f:
                    body = f.read()
            except OSError:
                body = b"x" * 4096
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                self.wfile.write(body[:int(fault["reset"])])
                self.wfile.flush()
                # A linger of zero makes the close a reset, as a dropped connection looks.
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.connection.close()
            except OSError:
                pass
            self.close_connection = True
        elif fault and fault.get("endless"):
            self.send_response(200)
            self.end_headers()
            block = b"<key>x</key>" * 4096
            try:
                while True:
                    self.wfile.write(block)
            except OSError:
                pass
            self.close_connection = True
        else:
            super().do_GET()

    def log_message(self, format, *args):
        sys.stdout.write("%s\n" % (format % args))
        sys.stdout.flush()


def main():
    directory = sys.argv[1]
    handler = lambda *a, **k: Handler(*a, directory=directory, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print("Serving HTTP on 127.0.0.1 port %d (http://127.0.0.1:%d/) ..." % (server.server_port, server.server_port))
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
